# Fuzz targets: one program per reader of outside input (fuzz_<name> in build/fuzz/), seed
# corpora built from the sample files, and a short bounded run of each as a CTest test (label
# "fuzz"). tools/fuzz.sh runs them longer.
set(FUZZ_DIR "${CMAKE_BINARY_DIR}/fuzz")
set(FUZZ_TARGETS archive font texture texttable settings profile runsave map image)
set(VORNHOLT_FUZZ_SECONDS 20 CACHE STRING "Seconds each fuzz target runs as a CTest test")

add_library(vornholt_fuzz_targets STATIC "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/FuzzTargets.cpp"
            "${CMAKE_CURRENT_SOURCE_DIR}/support/TestHome.cpp"
            "${CMAKE_CURRENT_SOURCE_DIR}/support/HeadlessCampaign.cpp")
target_include_directories(vornholt_fuzz_targets PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
target_compile_options(vornholt_fuzz_targets PRIVATE ${VORNHOLT_WARNINGS})
target_link_libraries(vornholt_fuzz_targets PUBLIC vornholt_lib)

add_executable(fuzz_seeds "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/FuzzSeeds.cpp")
target_compile_options(fuzz_seeds PRIVATE ${VORNHOLT_WARNINGS})
target_link_libraries(fuzz_seeds PRIVATE vornholt_lib vornholt_tools_lib vornholt_fontgen_lib)
add_custom_command(
  OUTPUT "${FUZZ_DIR}/seeds/.stamp"
  COMMAND fuzz_seeds "${FUZZ_DIR}/seeds" "${GAME_DIR}" "${CMAKE_SOURCE_DIR}/content" "${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
  COMMAND ${CMAKE_COMMAND} -E touch "${FUZZ_DIR}/seeds/.stamp"
  DEPENDS fuzz_seeds game_resources
  WORKING_DIRECTORY "${GAME_DIR}"
  COMMENT "Building the fuzz seed corpora from the sample files")
add_custom_target(fuzz_seed_corpora ALL DEPENDS "${FUZZ_DIR}/seeds/.stamp")

foreach(name ${FUZZ_TARGETS})
  if(VORNHOLT_LIBFUZZER)
    add_executable(fuzz_${name} "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/FuzzEntry.cpp")
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(fuzz_${name} "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/FuzzEntry.cpp"
                   "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/MutationRunner.cpp")
  endif()
  target_compile_definitions(fuzz_${name} PRIVATE VORNHOLT_FUZZ_TARGET="${name}")
  target_compile_options(fuzz_${name} PRIVATE ${VORNHOLT_WARNINGS})
  target_link_libraries(fuzz_${name} PRIVATE vornholt_fuzz_targets)
  set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${FUZZ_DIR}")
  add_test(NAME fuzz.${name}
    COMMAND bash "${CMAKE_SOURCE_DIR}/tools/fuzz.sh" --build-dir "${CMAKE_BINARY_DIR}" --seconds ${VORNHOLT_FUZZ_SECONDS} --seed 1 ${name})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endforeach()
# A run save that leaves a campaign loaded, run once: the process must also end cleanly, with the
# campaign still in place at exit.
if(VORNHOLT_LIBFUZZER)
  add_test(NAME fuzz.runsave_loaded_at_exit
    COMMAND "${FUZZ_DIR}/fuzz_runsave" "${FUZZ_DIR}/seeds/runsave/island_run.lua"
    WORKING_DIRECTORY "${GAME_DIR}")
  set_tests_properties(fuzz.runsave_loaded_at_exit PROPERTIES LABELS fuzz TIMEOUT 120)
endif()

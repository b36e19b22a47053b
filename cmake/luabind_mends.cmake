# Mends to luabind, applied to copies in the build tree (the fetched source in .deps/ stays as
# Debian ships it). The mended headers' folder comes first on the include path, so luabind's own
# sources and ours both see them; a mended source file is compiled in place of the original.
#
# object_rep is built by placement-new in Lua userdata, which Lua 5.1 aligns only to 8 bytes, but
# its instance buffer asked for the platform's largest alignment (16), making every object_rep
# misaligned. The buffer now asks for 8 and is 8 bytes longer, and the holder is placed at the
# first 16-byte boundary inside it, so a holder of any type still gets the alignment it needs.
# Replaces one exact piece of text, or stops the configuration when it is not there (a changed
# source package must be looked at, not half-mended).
function(vornholt_luabind_replace from to)
  string(FIND "${text}" "${from}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "luabind mend: '${from}' not found in ${header}; the source package changed")
  endif()
  string(REPLACE "${from}" "${to}" replaced "${text}")
  set(text "${replaced}" PARENT_SCOPE)
endfunction()

function(vornholt_mend_luabind source_dir out_dir)
  set(header "luabind/detail/object_rep.hpp")
  file(READ "${source_dir}/${header}" text)
  vornholt_luabind_replace(
    "boost::aligned_storage<instance_buffer_size> m_instance_buffer;"
    "boost::aligned_storage<instance_buffer_size + 8, 8> m_instance_buffer;")
  vornholt_luabind_replace(
    "return &m_instance_buffer;"
    "return instance_buffer();")
  vornholt_luabind_replace(
    "if (storage == &m_instance_buffer)"
    "if (storage == instance_buffer())")
  vornholt_luabind_replace(
    "        object_rep(object_rep const&);\n"
    "        void* instance_buffer()\n        {\n            std::size_t at = reinterpret_cast<std::size_t>(&m_instance_buffer);\n            return reinterpret_cast<void*>((at + 15) & ~std::size_t(15));\n        }\n\n        object_rep(object_rep const&);\n")
  file(WRITE "${out_dir}/${header}.tmp" "${text}")
  configure_file("${out_dir}/${header}.tmp" "${out_dir}/${header}" COPYONLY)

  # An operator that neither operand's class defines, with the instance as the second operand
  # (1 % instance, nil + instance: any script or data file can write it), took the first operand
  # as the instance and called through a null pointer. The instance is now whichever operand is
  # one, and the script gets the usual "no operator" error.
  set(header "src/object_rep.cpp")
  file(READ "${source_dir}/${header}" text)
  vornholt_luabind_replace(
    "          object_rep* inst = get_instance(L, 1);\n          assert(inst);\n"
    "          object_rep* inst = get_instance(L, 1);\n          if (!inst)\n              inst = get_instance(L, 2);\n          if (!inst)\n          {\n              lua_pushstring(L, \"no operator for these operands\");\n              return lua_error(L);\n          }\n")
  file(MAKE_DIRECTORY "${out_dir}/src")
  file(WRITE "${out_dir}/${header}.tmp" "${text}")
  configure_file("${out_dir}/${header}.tmp" "${out_dir}/${header}" COPYONLY)
endfunction()

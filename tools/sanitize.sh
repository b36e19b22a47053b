#!/usr/bin/env bash
# The sanitizer build: everything compiled by clang with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer (-DVORNHOLT_SANITIZE=ON) and the fuzz targets (-DVORNHOLT_FUZZ=ON),
# in its own build folder (build-asan/, or VORNHOLT_ASAN_BUILD_DIR). Any sanitizer report fails
# the test that caused it.
#
#   tools/sanitize.sh              the whole suite: unit, window and whole-program tests, every
#                                  fuzz target for 60 s, and the long kill soak
#   tools/sanitize.sh --ci         what CI runs: the unit tests (in a few shuffled processes), the fuzz targets briefly and the
#                                  short kill soak
#   tools/sanitize.sh --build-only configure and build only
#
# Every step runs, whatever the one before it gave; the summary at the end names each step that
# failed, and the exit code is 1 when any did. VORNHOLT_JOBS caps the parallel compilers and tests
# (on a shared machine).
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
mode=full
case "${1:-}" in
  --ci) mode=ci ;;
  --build-only) mode=build ;;
  "") ;;
  *) sed -n 2,12p "$0"; exit 2 ;;
esac
./tools/install_deps.sh || exit 1
build="${VORNHOLT_ASAN_BUILD_DIR:-build-asan}"
fuzz_seconds=60
[ "$mode" = ci ] && fuzz_seconds=20
# -O1 with line tables only: about half the compile time of -O2 -g, and still whole stack traces.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DVORNHOLT_SANITIZE=ON -DVORNHOLT_FUZZ=ON -DVORNHOLT_BENCH=OFF -DVORNHOLT_FUZZ_SECONDS=$fuzz_seconds || exit 1
# Sanitized compiles take more memory than plain ones: the same cap on compilers as tools/test.sh.
jobs=$(nproc)
mem_jobs=$(( $(awk '/MemAvailable/ {print $2}' /proc/meminfo) / 2000000 ))
[ "$mem_jobs" -ge 1 ] || mem_jobs=1
[ "$mem_jobs" -lt "$jobs" ] && jobs=$mem_jobs
[ -n "${VORNHOLT_JOBS:-}" ] && [ "$VORNHOLT_JOBS" -lt "$jobs" ] && jobs=$VORNHOLT_JOBS
if [ "$mode" = ci ]; then
  # CI runs no window or whole-program test in this build: their programs are left out.
  cmake --build "$build" -j "$jobs" --target vornholt_tests save_soak fuzz_seed_corpora \
    $(printf 'fuzz_%s ' archive font texture texttable settings profile runsave map image) || exit 1
else
  cmake --build "$build" -j "$jobs" || exit 1
fi
# The test command waits for this line before it starts its own build beside the tests below.
echo "==== sanitizer build done"
[ "$mode" = build ] && exit 0

. "$here/tools/sanitizers/env.sh"
export SDL_AUDIODRIVER=dummy
jobs=$(nproc)
[ -n "${VORNHOLT_JOBS:-}" ] && [ "$VORNHOLT_JOBS" -lt "$jobs" ] && jobs=$VORNHOLT_JOBS
cd "$build" || exit 1

# Runs one step, times it and remembers whether it failed; nothing stops the steps after it.
failed=()
summary=()
step() {
  local name="$1"
  shift
  local start=$SECONDS
  echo "==== sanitizer step: $name"
  if "$@"; then
    summary+=("passed  $name ($((SECONDS - start)) s)")
  else
    summary+=("FAILED  $name ($((SECONDS - start)) s)")
    failed+=("$name")
  fi
}

if [ "$mode" = ci ]; then
  # Every unit test once, in the shuffled shard processes (and the long-path run): a process per
  # test would start the sanitizers' runtime and load the content some fifteen hundred times more.
  step "unit tests" ctest --output-on-failure -j"$jobs" -L unit -R '^unit_tests_one_process_shuffled_|^unit\.long_tmpdir$'
else
  step "unit tests" ctest --output-on-failure -j"$jobs" -L unit
fi
if [ "$mode" = full ]; then
  if [ -n "${DISPLAY:-}" ]; then
    step "window tests" ctest --output-on-failure -j"$jobs" -L gl
  else
    step "window tests" xvfb-run -a -s "-screen 0 1280x800x24" ctest --output-on-failure -j1 -L gl
  fi
  # The short ones one at a time (one display slot), the whole run beside them, as the test command
  # plays them below 8 cores.
  . "$here/tools/e2e_slots.sh"
  e2e_display_slots "$PWD" 1 || exit 1
  step "whole-program tests" ctest --output-on-failure -j2 "${E2E_SLOT_ARGS[@]}" -L e2e
  step "long kill soak" ctest --output-on-failure -j"$jobs" -L '^soak-long$'
else
  step "kill soak" ctest --output-on-failure -j"$jobs" -L '^soak$'
fi
step "fuzz targets" ctest --output-on-failure -j"$jobs" -L fuzz

echo "==== sanitizer summary"
printf '%s\n' "${summary[@]}"
if [ "${#failed[@]}" -gt 0 ]; then
  echo "failed steps: ${failed[*]}"
  exit 1
fi
echo "every sanitizer step passed"

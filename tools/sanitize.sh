#!/usr/bin/env bash
# The sanitizer build: everything compiled by clang with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer (-DVORNHOLT_SANITIZE=ON) and the fuzz targets (-DVORNHOLT_FUZZ=ON),
# in its own build folder (build-asan/, or VORNHOLT_ASAN_BUILD_DIR). Any sanitizer report fails
# the test that caused it.
#
#   tools/sanitize.sh              the whole suite: unit, window and whole-program tests, every
#                                  fuzz target for 60 s, and the long kill soak
#   tools/sanitize.sh --ci         what CI runs: the unit tests, the fuzz targets briefly and the
#                                  short kill soak
#   tools/sanitize.sh --build-only configure and build only
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
mode=full
case "${1:-}" in
  --ci) mode=ci ;;
  --build-only) mode=build ;;
  "") ;;
  *) sed -n 2,12p "$0"; exit 2 ;;
esac
./tools/install_deps.sh
build="${VORNHOLT_ASAN_BUILD_DIR:-build-asan}"
fuzz_seconds=60
[ "$mode" = ci ] && fuzz_seconds=20
# -O1 with line tables only: about half the compile time of -O2 -g, and still whole stack traces.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
  -DVORNHOLT_SANITIZE=ON -DVORNHOLT_FUZZ=ON -DVORNHOLT_BENCH=OFF -DVORNHOLT_FUZZ_SECONDS=$fuzz_seconds
# Sanitized compiles take more memory than plain ones: the same cap on compilers as tools/test.sh.
jobs=$(nproc)
mem_jobs=$(( $(awk '/MemAvailable/ {print $2}' /proc/meminfo) / 2000000 ))
[ "$mem_jobs" -ge 1 ] || mem_jobs=1
[ "$mem_jobs" -lt "$jobs" ] && jobs=$mem_jobs
if [ "$mode" = ci ]; then
  # CI runs no window or whole-program test in this build: their programs are left out.
  cmake --build "$build" -j "$jobs" --target vornholt_tests save_soak fuzz_seed_corpora \
    $(printf 'fuzz_%s ' archive font texture texttable settings profile runsave map image)
else
  cmake --build "$build" -j "$jobs"
fi
[ "$mode" = build ] && exit 0

. "$here/tools/sanitizers/env.sh"
export SDL_AUDIODRIVER=dummy
jobs=$(nproc)
cd "$build"
ctest --output-on-failure -j"$jobs" -L unit
if [ "$mode" = full ]; then
  if [ -n "${DISPLAY:-}" ]; then
    ctest --output-on-failure -j"$jobs" -L gl
  else
    xvfb-run -a -s "-screen 0 1280x800x24" ctest --output-on-failure -j1 -L gl
  fi
  ctest --output-on-failure -j"$jobs" -L e2e
  ctest --output-on-failure -j"$jobs" -L '^soak-long$'
else
  ctest --output-on-failure -j"$jobs" -L '^soak$'
fi
ctest --output-on-failure -j"$jobs" -L fuzz

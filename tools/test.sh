#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit tests first, then the
# window tests (under Xvfb when there is no display) and the whole-program tests.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
# Merge-conflict markers left in a tracked file (text tables are not compiled, so nothing else
# would notice them) fail the run at once.
if git -C "$here" rev-parse --git-dir > /dev/null 2>&1 &&
   git -C "$here" grep -nIE '^(<<<<<<< |>>>>>>> |=======[[:space:]]*$)' -- . ':!*.md'; then
  echo "merge-conflict markers are left in the lines above" >&2
  exit 1
fi
# The layers first: it takes a second and names any include that runs against them.
./tools/check_layers.sh
# The battle rules report what happened and leave sounds, rumble and achievements to listeners.
./tools/check_feedback.sh
./tools/install_deps.sh
build="${VORNHOLT_BUILD_DIR:-build}"
# Benchmarks are built too (not run), so that they keep compiling. Strict: a new warning (shadowed
# names, a missing "override" among them) fails the run at its line.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNHOLT_BENCH=ON -DVORNHOLT_STRICT=ON
# Heavy translation units (the script binding) take over a gigabyte each: never start more
# compilers than the free memory can hold.
jobs=$(nproc)
mem_jobs=$(( $(awk '/MemAvailable/ {print $2}' /proc/meminfo) / 1500000 ))
[ "$mem_jobs" -ge 1 ] || mem_jobs=1
[ "$mem_jobs" -lt "$jobs" ] && jobs=$mem_jobs
cmake --build "$build" -j "$jobs"
jobs=$(nproc)
cd "$build"
export SDL_AUDIODRIVER=dummy
ctest --output-on-failure -j"$jobs" -L unit
if [ -n "${DISPLAY:-}" ]; then
  ctest --output-on-failure -j"$jobs" -L gl
else
  xvfb-run -a -s "-screen 0 1280x800x24" ctest --output-on-failure -j1 -L gl
fi
ctest --output-on-failure -j"$jobs" -L e2e

# The sanitizer build (build-asan/, its own folder): its unit tests, each fuzz target briefly and
# the short kill soak. It is a second whole build, so by default (auto) it runs on machines of 4
# cores or more only; VORNHOLT_SANITIZE_TESTS=1 runs it anywhere, 0 leaves it out, and
# tools/sanitize.sh runs its whole suite. VORNHOLT_JOBS caps its compilers and tests.
sanitize="${VORNHOLT_SANITIZE_TESTS:-auto}"
if [ "$sanitize" = auto ]; then
  sanitize=0
  [ "$(nproc)" -ge 4 ] && sanitize=1
fi
cd "$here"
if [ "$sanitize" = 1 ]; then
  ./tools/sanitize.sh --ci
else
  echo "sanitizer share left out (fewer than 4 cores, or VORNHOLT_SANITIZE_TESTS=0; VORNHOLT_SANITIZE_TESTS=1 or tools/sanitize.sh runs it)"
fi

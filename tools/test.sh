#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit tests first, then the
# window tests (under Xvfb when there is no display) and the whole-program tests, with the
# sanitizer build's share beside them.
#
# The whole run (e2e.whole_run_test and e2e.whole_run_later_test, its two halves) plays a campaign
# by the clock for about twenty-five minutes and needs only the program and its installation folder:
# it starts as soon as those are built and plays beside everything else, which is built and run
# below its priority (nice) so that its real-time play keeps its pace. On 8 cores or more its halves
# play side by side (about thirteen minutes); below, one after the other (beside a short test's game
# and the builds, two games of the whole run on 4 cores would take the cores its clicks need). The short whole-program tests start with it; then the sanitizer
# share (tools/sanitize.sh --ci) builds, and the rest of this build, the unit and the window tests
# run beside the sanitizer's tests. Each share's output is kept in <build>/test-logs/ and printed
# whole when it ends; a share that fails fails the run, and the summary at the end names each
# share with its time.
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
# The battle rules draw nothing: their look is drawn by the drawing files.
./tools/check_drawing.sh
./tools/install_deps.sh
# A clean clone compiles from the compiler cache what an earlier clone on this machine compiled:
# the cache hashes paths relative to the clone, wherever it stands (by default it hashes the
# absolute paths, so each new folder compiled everything again), and it holds both builds.
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-12G}"
# A full disk stops a compiler midway with "No space left on device", far from its cause: say it
# before anything is built. A whole run writes its two builds beside the clone (about
# 7 GB with their test output) and the compilers' temporary files; on a disk with less
# room than that the compiler cache is held to 2 GB, so that it gives room back as it fills.
disk_need_gb=7
for where in "$here" "${TMPDIR:-/tmp}"; do
  free_kb=$(df -Pk "$where" 2>/dev/null | awk 'NR == 2 { print $4 }')
  [ -n "$free_kb" ] || continue
  if [ "$free_kb" -lt $((disk_need_gb * 1024 * 1024)) ]; then
    echo "test.sh: only $((free_kb / 1024)) MB free on the disk of $where; a whole run needs about" \
      "$disk_need_gb GB there: the build may stop with \"No space left on device\"" >&2
    export CCACHE_MAXSIZE=2G
  fi
done
build="${VORNHOLT_BUILD_DIR:-build}"
# Benchmarks are built too (not run), so that they keep compiling; below 4 cores they are left out
# (a run there must fit its time with every test: VORNHOLT_BENCH=ON builds them anyway). Strict: a
# new warning (shadowed names, a missing "override" among them) fails the run at its line.
bench="${VORNHOLT_BENCH:-}"
if [ -z "$bench" ]; then
  bench=ON
  [ "$(nproc)" -ge 4 ] || bench=OFF
fi
[ "$bench" = ON ] || left_out_bench="benchmarks not built (fewer than 4 cores, or VORNHOLT_BENCH=OFF; VORNHOLT_BENCH=ON builds them)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNHOLT_BENCH="$bench" -DVORNHOLT_STRICT=ON
build="$(cd "$build" && pwd)"
logs="$build/test-logs"
mkdir -p "$logs"
export SDL_AUDIODRIVER=dummy
# Below 4 cores the games the whole-program tests play are held to 30 frames a second: drawn by the
# software renderer a frame costs 14 to 38 ms of a core, so that two games at their full rate took
# both cores and the builds beside them got almost nothing. They play by the clock either way.
if [ "$(nproc)" -lt 4 ] && [ -z "${VORNHOLT_TEST_FRAME_CAP:-}" ]; then
  export VORNHOLT_TEST_FRAME_CAP=30
  left_out_frames="the whole-program tests' games held to 30 frames a second (fewer than 4 cores)"
fi
run_started=$SECONDS
. "$here/tools/test_shares.sh"
trap stop_background EXIT

# Heavy translation units (the script binding) take over a gigabyte each: never start more
# compilers than the free memory can hold.
# $1: kB of the free memory left to what runs beside the compilers.
compile_jobs() {
  local jobs mem_jobs
  jobs=$(nproc)
  mem_jobs=$(( ($(awk '/MemAvailable/ {print $2}' /proc/meminfo) - ${1:-0}) / 1500000 ))
  [ "$mem_jobs" -ge 1 ] || mem_jobs=1
  [ "$mem_jobs" -lt "$jobs" ] && jobs=$mem_jobs
  echo "$jobs"
}

# The program and its installation folder first; then the whole-program tests start.
start=$SECONDS
cmake --build "$build" -j "$(compile_jobs)" --target vornholt close_window
record "build: the program" 0 "$((SECONDS - start))"
# ctest reads every test list as it starts, and runs a test program to list its tests when the
# program is newer than its list: what comes next starts once this ctest has read them (it names
# the test it starts), never while a test program it might run is being linked.
start_ctest_share() {
  start_share "$@"
  local name="$1"
  for _ in $(seq 600); do
    grep -q "Start" "$logs/${share_file[$name]}.log" 2>/dev/null && return 0
    share_running "$name" || return 0
    sleep 0.1
  done
}
run_halves=1
[ "$(nproc)" -ge 8 ] && run_halves=2
start_ctest_share "whole run" whole_run ctest --test-dir "$build" --output-on-failure -j"$run_halves" -L whole_run
# The short whole-program tests, while the whole run plays on: three at a time on 8 cores or more,
# one after another below (each has a display of its own; they wait in turn for the slots of the
# resource file written here; VORNHOLT_E2E_LANES sets how many). Two at a time they were the
# longest share on 8 cores once the whole run played in halves (27 to 30 minutes). Three lanes
# beside the two halves are five games at once: on 8 cores the short tests' games are held to 30
# frames a second (as below 4 cores; the whole run keeps the full rate), so that the five leave
# the builds beside them half the machine. They drive a real window by the
# clock while the builds load the machine: a test that misses a click under that load gets one
# more try (a fault that is real fails twice); the summary names every test that needed it.
# Below 4 cores two lanes (with the games held to 20 frames a second) were tried: beside the whole
# run and the builds the first four battles missed their clicks and failed twice.
lanes="${VORNHOLT_E2E_LANES:-}"
e2e_frames=()
if [ -z "$lanes" ]; then
  lanes=1
  if [ "$(nproc)" -ge 8 ]; then
    lanes=3
    if [ -z "${VORNHOLT_TEST_FRAME_CAP:-}" ]; then
      e2e_frames=(env VORNHOLT_TEST_FRAME_CAP=30)
      left_out_frames="the short whole-program tests' games held to 30 frames a second (three at a time beside the whole run's halves)"
    fi
  fi
fi
. "$here/tools/e2e_slots.sh"
e2e_display_slots "$build" "$lanes" || exit 1
start_ctest_share "whole-program tests" e2e "${e2e_frames[@]}" ctest --test-dir "$build" --output-on-failure -j"$lanes" \
  "${E2E_SLOT_ARGS[@]}" --repeat until-pass:2 -L e2e -LE whole_run

# The sanitizer build (build-asan/, its own folder): its unit tests, each fuzz target briefly and
# the short kill soak. It is a second whole build, so by default (auto) it runs on machines of 4
# cores or more only; VORNHOLT_SANITIZE_TESTS=1 runs it anywhere, 0 leaves it out, and
# tools/sanitize.sh runs its whole suite. VORNHOLT_JOBS caps its compilers and tests.
# Its build, then its tests, which play on a single core for minutes (the unit tests in one
# shuffled process), are the longest chain after the whole run: it is built before the rest of
# this build, which then runs beside its tests. The two builds never compile at once, so that
# their compilers never add up past what the memory holds.
sanitize="${VORNHOLT_SANITIZE_TESTS:-auto}"
if [ "$sanitize" = auto ]; then
  sanitize=0
  [ "$(nproc)" -ge 4 ] && sanitize=1
fi
if [ "$sanitize" = 1 ]; then
  # Its compilers take 2 GB each; 3 GB are left to the whole-program tests beside them.
  san_jobs=$(( ($(awk '/MemAvailable/ {print $2}' /proc/meminfo) - 3000000) / 2000000 ))
  [ "$san_jobs" -ge 1 ] || san_jobs=1
  if [ -z "${VORNHOLT_JOBS:-}" ] || [ "$san_jobs" -lt "$VORNHOLT_JOBS" ]; then export VORNHOLT_JOBS=$san_jobs; fi
  start_share "sanitizer share" sanitize nice -n 10 ./tools/sanitize.sh --ci
  built=1
  until grep -q "^==== sanitizer build done" "$logs/sanitize.log" 2>/dev/null; do
    share_running "sanitizer share" || { built=0; break; }
    sleep 1
  done
  san_start=${share_start[sanitizer share]}
  record "build: the sanitizer build" "$((1 - built))" "$((SECONDS - san_start))"
else
  left_out="sanitizer share left out (fewer than 4 cores, or VORNHOLT_SANITIZE_TESTS=0; VORNHOLT_SANITIZE_TESTS=1 or tools/sanitize.sh runs it); the short kill soaks play in the unit tests' share"
  echo "$left_out"
fi

# The rest of the build below everything else's priority; 4 GB are left to the tests beside it. A
# build that fails ends the run here.
start=$SECONDS
nice -n 19 cmake --build "$build" -j "$(compile_jobs 4000000)"
record "build: tests, tools and benchmarks" 0 "$((SECONDS - start))"

# The unit and window tests keep no pace by the clock: they too yield to the whole-program tests.
jobs=$(nproc)
# The few of them that measure by the wall clock (a save on the disk within a second) share a
# machine of fewer than 8 cores with the whole run, the whole-program tests and the sanitizer's
# tests: there they are given three times the time (a limit met with room on 8 cores was missed on 4).
if [ "$jobs" -lt 8 ] && [ -z "${VORNHOLT_TEST_TIME_SCALE:-}" ]; then export VORNHOLT_TEST_TIME_SCALE=3; fi
cd "$build"
# The short kill soaks play in the sanitizer share; where that share is left out they play here.
unit_labels=unit
[ "$sanitize" = 1 ] || unit_labels='^(unit|soak)$'
share "unit tests" nice -n 10 ctest --output-on-failure -j"$jobs" -L "$unit_labels"
if [ -n "${DISPLAY:-}" ]; then
  share "window tests" nice -n 10 ctest --output-on-failure -j"$jobs" -L gl
else
  share "window tests" nice -n 10 xvfb-run -a -s "-screen 0 1280x800x24" ctest --output-on-failure -j1 -L gl
fi

finish "whole-program tests"
[ "$sanitize" = 1 ] && finish "sanitizer share"
finish "whole run"
background=()

echo "==== summary (the whole test command: $((SECONDS - run_started)) s)"
printf '%s\n' "${summary[@]}"
[ -z "${left_out:-}" ] || echo "$left_out"
[ -z "${left_out_bench:-}" ] || echo "$left_out_bench"
[ -z "${left_out_frames:-}" ] || echo "$left_out_frames"
retried=$(grep -E "Test +#[0-9]+: .*\*\*\*(Failed|Timeout|Exception)" "$logs/e2e.log" 2>/dev/null |
  sed -E 's/.*Test +#[0-9]+: ([^ ]+) .*/\1/' | sort -u | tr '\n' ' ' || true)
[ -z "$retried" ] || echo "whole-program tests that failed a first try: $retried"
# Every ctest run of the shares, added up, on the plain closing line that any reader of the output
# understands ("N% tests passed, F tests failed out of T" at each run's end).
read -r total_failed total_tests < <(cat "$logs"/*.log 2>/dev/null |
  sed -nE 's/.*tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/p' |
  awk '{f += $1; t += $2} END {print f + 0, t + 0}')
if [ "${#failed[@]}" -gt 0 ]; then
  echo "tests: $((total_tests - total_failed)) passed, $((total_failed > 0 ? total_failed : 1)) failed"
  echo "failed shares: ${failed[*]}"
  # The failed tests by name (ctest's own list at each share's end), as the summary is what a
  # shortened copy of this output keeps.
  grep -h -A40 "The following tests FAILED" "$logs"/*.log 2>/dev/null | grep -E "^[[:space:]]+[0-9]+ - " || true
  exit 1
fi
echo "every share passed"
echo "tests: $total_tests passed, 0 failed"

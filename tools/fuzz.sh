#!/usr/bin/env bash
# Runs the fuzz targets of the sanitizer build (build-asan/ unless --build-dir says otherwise;
# tools/sanitize.sh --build-only makes it). Each target starts from the seed corpora built from
# the sample files and the kept regression inputs (tests/fixtures/fuzz/<target>/), and grows its
# own corpus in <build>/fuzz/corpus/<target>/. A crash, hang or memory blow-up leaves its input in
# <build>/fuzz/artifacts/<target>/ and fails the run.
#
#   tools/fuzz.sh                       every target for 10 minutes, one after another per core
#   tools/fuzz.sh --seconds 3600 font   one target for an hour
#   (--seed N repeats a run's mutations; --jobs N caps the targets run at once)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$here/build-asan"
seconds=600
seed_flag=""
jobs=$(nproc)
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build="$(cd "$2" && pwd)"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --seed) seed_flag="-seed=$2"; shift 2 ;;
    -h|--help) sed -n 2,10p "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  targets=(archive font texture texttable settings profile runsave map image)
fi
. "$here/tools/sanitizers/env.sh"
# Every input is checked for leaks by the fuzzer itself; one more check at exit adds nothing.
export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=1"

run_one() {
  local name="$1" bin="$build/fuzz/fuzz_$1"
  local corpus="$build/fuzz/corpus/$name" artifacts="$build/fuzz/artifacts/$name"
  local log="$build/fuzz/logs/$name.log" max_len=16384
  case "$name" in archive|font|texture|image) max_len=65536 ;; esac
  if [ ! -x "$bin" ]; then
    echo "fuzz $name: $bin is missing (build with tools/sanitize.sh --build-only)"
    return 1
  fi
  mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
  local seeds=("$build/fuzz/seeds/$name")
  [ -d "$here/tests/fixtures/fuzz/$name" ] && seeds+=("$here/tests/fixtures/fuzz/$name")
  local start=$SECONDS status=0
  # The program's working folder is the installation folder (map helper, text tables).
  (cd "$build/game" && "$bin" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2560 -malloc_limit_mb=2048 \
      -max_len="$max_len" -artifact_prefix="$artifacts/" -print_final_stats=1 $seed_flag "$corpus" "${seeds[@]}") \
      >"$log" 2>&1 || status=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  [ -n "$runs" ] || runs=$(grep -o 'mutation runner: [0-9]* inputs' "$log" | grep -o '[0-9]\+' | head -1)
  if [ "$status" -ne 0 ]; then
    echo "fuzz $name: FAILED after $((SECONDS - start)) s (status $status); input kept in $artifacts/, log $log"
    grep -m1 -A12 -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error|SUMMARY' "$log" || true
    return 1
  fi
  echo "fuzz $name: ${runs:-?} inputs in $((SECONDS - start)) s, no crash, hang or memory blow-up"
}

mkdir -p "$build/fuzz"
failed=0
pids=()
names=()
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$name" > "$build/fuzz/.result-$name" 2>&1 &
  pids+=($!)
  names+=("$name")
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed=1
  cat "$build/fuzz/.result-${names[$i]}"
  rm -f "$build/fuzz/.result-${names[$i]}"
done
exit $failed

#!/usr/bin/env bash
# The real program heard through SDL's disk audio driver: the menu music reaches the output file,
# and with the saved mute setting the output stays silent.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"

# Prints the largest absolute value of the float samples in a file.
peak() { head -c 4000000 "$1" | od -An -v -f -w4 | awk '{v = $1 < 0 ? -$1 : $1; if (v > m) m = v} END {printf "%f\n", m + 0}'; }
above() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a > b)}'; }

run_and_capture() {
  local out="$1"
  HOME="$home" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out" ./vornholt > /dev/null 2>&1 &
  pid=$!
  wait_for_line "$user/log.txt" "Generating world..." 30 || { cat "$user/log.txt" 2>/dev/null; fail "no frame loop"; }
  sleep 1.5
  kill -TERM $pid
  wait_exit $pid 20
  [ "$EXIT_CODE" = 0 ] || fail "exit code after SIGTERM: $EXIT_CODE"
  pid=""
}

run_and_capture "$home/heard.raw"
grep -qxF "Sound output: disk" "$user/log.txt" || fail "the audible output was not chosen: $(grep 'Sound output' "$user/log.txt")"
grep -qF "cannot be read" "$user/log.txt" && fail "a sample file failed: $(grep 'cannot be read' "$user/log.txt")"
level=$(peak "$home/heard.raw")
above "$level" 0.05 || fail "the menu music was not heard (peak $level)"

# Muted through the settings file the program itself wrote.
sed -i 's/\["mute"\] = 0, /["mute"] = 1, /' "$user/settings.lua"
grep -qF '["mute"] = 1, ' "$user/settings.lua" || fail "no mute setting to change: $(cat "$user/settings.lua")"
rm -f "$user/log.txt"
run_and_capture "$home/muted.raw"
level=$(peak "$home/muted.raw")
above "$level" 0 && fail "muted output is not silent (peak $level)"
echo "PASS"

#!/usr/bin/env bash
# Measures one start of the real program: the milliseconds from launch to "Running Game!" in its
# log, to its first whole frame ("First frame drawn": the title as a player first sees it), the
# preload's own figure ("Resource Preload: <ms>"), the peak resident memory five seconds after the
# start (VmHWM: the title screen with everything preloaded), the number of images the content
# archive holds, and the start-up time and memory per 100 of those images, so that growth of the
# content shows in the figures. Printed as one line:
#   startup_ms <ms> first_frame_ms <ms> preload_ms <ms> peak_rss_mib <MiB> images <n> startup_ms_per_100_images <ms> peak_rss_mib_per_100_images <MiB>
# Runs on the display it is given ($DISPLAY; under xvfb-run when none), with a fresh HOME, and
# kills the program once it is measured. With MEASURE_LANGUAGE set to a language id (1 English,
# 2 Chinese, 10 Japanese ...) the start is in that language, as chosen in "settings.lua". With
# MEASURE_PROGRAM the program of that name in the game folder is started instead of "vornholt"
# (another build's program beside the same content). Not a test: it prints figures and judges
# nothing.
#
#   tools/measure_startup.sh <game folder>
set -u
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi
game_dir="$(cd "${1:?usage: $0 <game folder>}" && pwd)"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
user="$home/Documents/My Games/Vornholt"
log="$user/log.txt"
if [ -n "${MEASURE_LANGUAGE:-}" ]; then
  mkdir -p "$user"
  printf 'Settings = {\n\tlanguage = %d,\n}\n' "$MEASURE_LANGUAGE" > "$user/settings.lua"
fi
program="${MEASURE_PROGRAM:-vornholt}"
cd "$game_dir" || exit 1
start=$(date +%s%N)
HOME="$home" SDL_AUDIODRIVER=dummy "./$program" > "$home/stdout.txt" 2>&1 &
pid=$!
running=""
first_frame=""
for _ in $(seq 1 3000); do
  if [ -z "$running" ] && [ -f "$log" ] && grep -qF "Running Game!" "$log"; then running=$(date +%s%N); fi
  if [ -n "$running" ] && grep -qF "First frame drawn" "$log"; then first_frame=$(date +%s%N); break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
peak_kib=""
if [ -n "$running" ]; then
  # Five seconds from the start, as the memory figures were always taken.
  while [ $(( ($(date +%s%N) - start) / 1000000 )) -lt 5000 ] && kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
  peak_kib=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
fi
kill -9 "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ -n "$running" ] || { echo "startup_ms failed"; exit 1; }
# The archive: a count, an offset per entry, then each entry's data size, name size, name and data.
images=$(python3 - "$game_dir/resources/resource.dat" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
count = struct.unpack_from("<I", data, 0)[0]
images = 0
for i in range(count):
    offset = struct.unpack_from("<I", data, 4 + 4 * i)[0]
    size, name_size = struct.unpack_from("<II", data, offset)
    if data[offset + 8:offset + 8 + name_size].lower().endswith(b".png"):
        images += 1
print(images)
PY
)
preload=$(grep -o "Resource Preload: [0-9.]*" "$log" "$home/stdout.txt" 2>/dev/null | head -n1 | grep -o "[0-9.]*$")
startup_ms=$(((running - start) / 1000000))
first_frame_ms=unknown
[ -n "$first_frame" ] && first_frame_ms=$(((first_frame - start) / 1000000))
awk -v ms="$startup_ms" -v ff="$first_frame_ms" -v pre="${preload:-unknown}" -v kib="${peak_kib:-0}" -v n="${images:-0}" 'BEGIN {
  mib = kib / 1024
  printf "startup_ms %d first_frame_ms %s preload_ms %s peak_rss_mib %.1f images %d", ms, ff, pre, mib, n
  if (n > 0) printf " startup_ms_per_100_images %.1f peak_rss_mib_per_100_images %.2f", ms * 100 / n, mib * 100 / n
  printf "\n"
}'

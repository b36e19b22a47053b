#!/usr/bin/env bash
# Measures one start of the real program: the milliseconds from launch to "Running Game!" in its
# log, the preload's own figure ("Resource Preload: <ms>"), the peak resident memory five seconds
# after the start (VmHWM: the title screen with everything preloaded), the number of images the
# content archive holds, and the start-up time and memory per 100 of those images, so that growth
# of the content shows in the figures. Printed as one line:
#   startup_ms <ms> preload_ms <ms> peak_rss_mib <MiB> images <n> startup_ms_per_100_images <ms> peak_rss_mib_per_100_images <MiB>
# Runs on the display it is given ($DISPLAY; under xvfb-run when none), with a fresh HOME, and
# kills the program once it is measured. Not a test: it prints figures and judges nothing.
#
#   tools/measure_startup.sh <game folder>
set -u
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" bash "$0" "$@"
fi
game_dir="$(cd "${1:?usage: $0 <game folder>}" && pwd)"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
log="$home/Documents/My Games/Vornholt/log.txt"
cd "$game_dir" || exit 1
start=$(date +%s%N)
HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/stdout.txt" 2>&1 &
pid=$!
running=""
for _ in $(seq 1 3000); do
  if [ -f "$log" ] && grep -qF "Running Game!" "$log"; then running=$(date +%s%N); break; fi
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
awk -v ms="$startup_ms" -v pre="${preload:-unknown}" -v kib="${peak_kib:-0}" -v n="${images:-0}" 'BEGIN {
  mib = kib / 1024
  printf "startup_ms %d preload_ms %s peak_rss_mib %.1f images %d", ms, pre, mib, n
  if (n > 0) printf " startup_ms_per_100_images %.1f peak_rss_mib_per_100_images %.2f", ms * 100 / n, mib * 100 / n
  printf "\n"
}'

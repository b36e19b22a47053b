#!/usr/bin/env bash
# Measures one start of the real program: the milliseconds from launch to "Running Game!" in its
# log and the preload's own figure ("Resource Preload: <ms>"), printed as one line:
#   startup_ms <ms> preload_ms <ms>
# Runs on the display it is given ($DISPLAY; under xvfb-run when none), with a fresh HOME, and
# kills the program once it is running. Not a test: it prints figures and judges nothing.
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
kill -9 "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
[ -n "$running" ] || { echo "startup_ms failed"; exit 1; }
preload=$(grep -o "Resource Preload: [0-9.]*" "$log" "$home/stdout.txt" 2>/dev/null | head -n1 | grep -o "[0-9.]*$")
echo "startup_ms $(((running - start) / 1000000)) preload_ms ${preload:-unknown}"

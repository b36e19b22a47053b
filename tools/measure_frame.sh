#!/usr/bin/env bash
# Measures the real program's battle frame: starts the built game uncapped ("no_limit") on its own
# Xvfb display, opens the editor's test battle on a map with the three sample mechs and three
# enemies (tests/fixtures/e2e/e2e_squad.map), drives it by input through the states a player
# reaches, and in each state logs the frames and the main thread's CPU per frame over a few
# seconds (measured inside the program by tools/measure/frame_probe.lua, loaded through the
# console's script mode). Not a test: it prints figures and judges nothing.
#
#   tools/measure_frame.sh <game folder> [seconds per state] [states...]
#
# With MEASURE_SHOTS set to a folder, a screenshot of each state is kept there (<state>.png).
# With MEASURE_DRAWS=1 the GL draws per frame are counted too (tools/measure/gl_draw_count.c,
# built with cc and preloaded into the program; its own cost makes the CPU figures of such a run
# a little higher, so measure CPU in runs without it).
#
# States, in the order given (default: all, in this order): idle selected armed aiming tooltip
# disarmed deselected idle_after enemy_turn; "again" measures the state as it stands once more. Each
# state is reached from the one before, as a player would; "enemy_turn" ends the turn (answering its
# question) and measures 4 seconds of the enemies acting, so it comes last.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/.." && pwd)"
. "$repo/tests/e2e/lib.sh"
game_dir="$(cd "${1:?usage: $0 <game folder> [seconds] [states...]}" && pwd)"
seconds="${2:-8}"
shift 2 2>/dev/null || shift $#
states=("$@")
[ ${#states[@]} -gt 0 ] || states=(idle selected armed aiming tooltip disarmed deselected idle_after enemy_turn)
e2e_begin "$game_dir" "$seconds" "${states[@]}"
mkdir -p "$user/maps"
cp "$repo/tests/fixtures/e2e/e2e_squad.map" "$user/maps/"
probe="$repo/tools/measure/frame_probe.lua"

# The game as the whole-program tests start it, with the frame cap off.
mkdir -p "$user"
printf 'Settings = {\n\t["debug"] = 1,\n\t["no_limit"] = 1,\n}\n' > "$user/settings.lua"
preload=() draws_file=""
if [ "${MEASURE_DRAWS:-0}" = 1 ]; then
  cc -O2 -shared -fPIC -o "$home/gl_draw_count.so" "$repo/tools/measure/gl_draw_count.c" -ldl ||
    fail "the draw counter did not build"
  draws_file="$home/gl_draws"
  preload=(LD_PRELOAD="$home/gl_draw_count.so" GL_DRAW_COUNT_FILE="$draws_file")
fi
env "${preload[@]}" HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/stdout.txt" 2>&1 &
pid=$!
wait_for_line "$log" "Generating world..." 30 || fail "the frame loop never started"
win=$(wait_for_window) || fail "no window titled Vornholt"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true

editor_load_map e2e_squad
hold_click 77 517
wait_for_line "$log" "Map editor: test battle started on e2e_squad" 10 || fail "Play! did not start the test battle"
sleep 3

off_board() { xdotool mousemove --window "$win" 40 360; sleep 0.3; }
at_space() { read -r x y <<< "$(board_space "$1" "$2")"; xdotool mousemove --window "$win" "$x" "$y"; sleep 0.3; }
click() { xdotool mousedown "$1"; sleep 0.2; xdotool mouseup "$1"; sleep 0.3; }

# Loads the probe through the script mode and closes the console ($2 seconds measured after $3 to
# settle; by default the state's seconds after one).
load_probe() {
  xdotool key --window "$win" grave; sleep 0.3
  xdotool key --window "$win" Tab; sleep 0.1
  xdotool type --window "$win" --delay 6 -- "MEASURE_NAME = '$1' MEASURE_SECONDS = ${2:-$seconds} MEASURE_SETTLE = ${3:-1} ${draws_file:+MEASURE_DRAWS_FILE = '$draws_file'} dofile('$probe')"
  sleep 0.1
  xdotool key --window "$win" Return; sleep 0.2
  xdotool key --window "$win" Tab; sleep 0.1
  xdotool key --window "$win" grave
}
# Waits for the figures of the probe loaded last ($2: the count of figures before it was loaded).
wait_figures() {
  local name="$1" before="$2" i=0
  while [ "$(grep -c "^MEASURE " "$log")" -le "$before" ] && [ $i -lt $(((seconds + 10) * 10)) ]; do
    sleep 0.1; i=$((i + 1))
  done
  grep "^MEASURE " "$log" | tail -n1 | grep -F "MEASURE $name " || echo "MEASURE $name failed"
}
measure() {
  local before
  before=$(grep -c "^MEASURE " "$log")
  load_probe "$1"
  wait_figures "$1" "$before"
}
# The enemies' turn: the console is not opened while they act (its keys would reach the battle),
# so the probe is loaded first and waits while End Turn is pressed and its question answered Yes.
measure_enemy_turn() {
  local before
  before=$(grep -c "^MEASURE " "$log")
  load_probe enemy_turn 4 3
  xdotool mousemove --window "$win" 125 675; sleep 0.2; click 1
  xdotool mousemove --window "$win" 555 394; sleep 0.3; click 1
  wait_figures enemy_turn "$before"
}

# The Lobber mech (artillery) stands on (2, 1); the Spitter on (5, 1).
for state in "${states[@]}"; do
  case "$state" in
    idle|idle_after) off_board ;;
    selected) at_space 2 1; click 1; off_board ;;
    armed) xdotool key --window "$win" 1; sleep 0.3; off_board ;;
    aiming) at_space 5 1 ;;
    # The unit box's first weapon slot, left of the board (the weapon's tooltip with its tip picture).
    tooltip) xdotool mousemove --window "$win" 220 405; sleep 0.6 ;;
    disarmed) off_board; xdotool key --window "$win" 1; sleep 0.3 ;;
    # A right click on the board's empty edge drops the selection.
    deselected) at_space 0 7; click 3; off_board ;;
    # The state as it stands, measured once more (a cost that fades shows here).
    again) ;;
    enemy_turn) off_board ;;
    *) fail "unknown state $state" ;;
  esac
  if [ "$state" = enemy_turn ]; then measure_enemy_turn; else measure "$state"; fi
  if [ -n "${MEASURE_SHOTS:-}" ]; then mkdir -p "$MEASURE_SHOTS" && import -window "$win" "$MEASURE_SHOTS/$state.png"; fi
done
kill "$pid" 2>/dev/null

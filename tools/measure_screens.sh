#!/usr/bin/env bash
# Measures the real program's frame on the campaign's screens: starts the built game on its own
# Xvfb display (1280 x 720), walks by input (and the debug console's words) from the title to the
# hangar, the world map, the first island, the upgrade screen, the store and a battle, and on each
# logs the frames, the frame rate, the main thread's CPU per frame and the whole process's CPU per
# frame (the software GL driver's threads included), measured inside the program by
# tools/measure/frame_probe.lua:
#   MEASURE <screen> frames <n> fps <f> cpu_ms <ms> proc_ms <ms> cap <off|on>
# By default the frame cap is off ("no_limit"): each figure is a frame's own cost and the frame
# rate the most the screen can make. With FRAME_CAP=1 the game runs capped as a player has it; the
# figures then include the cap's wait (the main thread's CPU counts what the wait burns) and the
# frame rate is the cap's. Each line says which ("cap off" or "cap on").
# Not a test: it prints figures and judges nothing.
#
#   tools/measure_screens.sh <game folder> [seconds per screen] [screens...]
#
# Screens, in this order (default: all): title hangar world_map island_map upgrade store battle. A
# screen is reached from the one before it. With MEASURE_SHOTS set to a folder, a screenshot of each
# is kept there (<screen>.png).
set -u
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/.." && pwd)"
. "$repo/tests/e2e/lib.sh"
game_dir="$(cd "${1:?usage: $0 <game folder> [seconds] [screens...]}" && pwd)"
seconds="${2:-8}"
shift 2 2>/dev/null || shift $#
screens=("$@")
[ ${#screens[@]} -gt 0 ] || screens=(title hangar world_map island_map upgrade store battle)
e2e_begin "$game_dir" "$seconds" "${screens[@]}"
probe="$repo/tools/measure/frame_probe.lua"

# A profile of its own, chosen at the start, so the title asks for none.
mkdir -p "$user/profile_Measure"
printf 'Profile = { ["version"] = 1, ["visible_name"] = "Measure", }\n' > "$user/profile_Measure/profile.lua"
# NO_LIMIT=1, the former switch for the uncapped run, is what runs by default now.
cap=off limit='	["no_limit"] = 1,'
[ "${FRAME_CAP:-0}" = 1 ] && cap=on limit=""
printf 'Settings = {\n\t["debug"] = 1,\n\t["last_profile"] = "Measure",\n%s\n}\n' "$limit" > "$user/settings.lua"
HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/stdout.txt" 2>&1 &
pid=$!
wait_for_line "$log" "Generating world..." 30 || fail "the frame loop never started"
win=$(wait_for_window) || fail "no window titled Vornholt"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true

# Loads the probe through the script mode and closes the console.
load_probe() {
  xdotool key --window "$win" grave; sleep 0.3
  xdotool key --window "$win" Tab; sleep 0.1
  xdotool type --window "$win" --delay 6 -- "MEASURE_NAME = '$1' MEASURE_SECONDS = $seconds MEASURE_SETTLE = 1 MEASURE_TICKS = $(getconf CLK_TCK) MEASURE_CAP = '$cap' dofile('$probe')"
  sleep 0.1
  xdotool key --window "$win" Return; sleep 0.2
  xdotool key --window "$win" Tab; sleep 0.1
  xdotool key --window "$win" grave
}
measure() {
  local before i=0
  before=$(grep -c "^MEASURE " "$log")
  # The pointer rests where it hovers nothing.
  xdotool mousemove --window "$win" 640 710; sleep 0.3
  load_probe "$1"
  while [ "$(grep -c "^MEASURE " "$log")" -le "$before" ] && [ $i -lt $(((seconds + 10) * 10)) ]; do
    sleep 0.1; i=$((i + 1))
  done
  grep "^MEASURE " "$log" | tail -n1 | grep -F "MEASURE $1 " || echo "MEASURE $1 failed"
  if [ -n "${MEASURE_SHOTS:-}" ]; then mkdir -p "$MEASURE_SHOTS" && import -window "$win" "$MEASURE_SHOTS/$1.png"; fi
}

for screen in "${screens[@]}"; do
  case "$screen" in
    title) sleep 3 ;;
    hangar) sleep 3; new_game_to_hangar; sleep 2 ;;
    world_map)
      hold_click 1005 67
      wait_for_line "$log" "Advanced options: start at" 10 || fail "Start did not open the advanced options"
      read -r sx sy < <(grep -F "Advanced options: start at" "$log" | tail -n1 | sed 's/.*start at //')
      hold_click "$sx" "$sy"
      wait_for_line "$log" "Campaign: new run" 20 || fail "the launch did not start a run"
      sleep 4 ;;
    island_map)
      console_command "island 0"
      wait_for_line "$log" "Office: opened" 10 || fail "the office did not greet the squad"
      sleep 1.5
      hold_click 100 100
      wait_for_line "$log" "Office: closed" 5 || fail "a click beside the office did not close it"
      answer_training_offer 450 395
      sleep 2 ;;
    # The second mech's tab at the screen's left edge opens the upgrade window.
    upgrade) hold_click 75 509; sleep 2 ;;
    store)
      # A right click closes the upgrade window.
      xdotool mousemove --window "$win" 640 700; sleep 0.2; xdotool click 3; sleep 1
      console_command "store"
      wait_for_line "$log" "Store: opened" 5 || fail "the store word did not open the store"
      sleep 1.5 ;;
    # The store's Continue closes it; the debug word starts the mission of the first region the
    # island offers, and the battle is measured in its deployment.
    battle)
      hold_click 890 695
      wait_for_line "$log" "Store: closed" 5 || fail "Continue did not close the store"
      region=$(grep -F "Campaign: island 0 entered" "$log" | tail -n1 | sed 's/.*regions //' | awk '{print $1}')
      [ -n "$region" ] || fail "no region offers a mission"
      console_command "region $region"
      wait_for_line "$log" "Campaign: battle started in region $region" 15 || fail "the battle did not start"
      wait_for_line "$log" "Battle: deployment phase" 30 || fail "no deployment"
      sleep 2 ;;
    *) fail "unknown screen $screen" ;;
  esac
  measure "$screen"
done
kill "$pid" 2>/dev/null

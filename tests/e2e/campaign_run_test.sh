#!/usr/bin/env bash
# A run by input alone: the title's "New Game" opens the hangar, whose Start and the advanced
# options' Start launch a run with the first squad, the console's
# "island 0" and "region <n>" choose an island and a region as the player would, the battle is won
# with the debug word "win", the run is back on the island; the program is quit and started again,
# and "Continue" returns to the same island with the same grid, squad and island turn. Screenshots
# go to build/screens/campaign_*.png and are checked for the null image's magenta.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
screens="$game_dir/../screens"
mkdir -p "$screens" "$user/profile_Runner"
printf 'Profile = { ["version"] = 1, ["visible_name"] = "Runner", }\n' > "$user/profile_Runner/profile.lua"

start_game() {
  printf 'Settings = {\n\t["debug"] = 1,\n\t["last_profile"] = "Runner",\n}\n' > "$user/settings.lua"
  launch_game
  # The title's landscape slides in, then its buttons.
  sleep 4.5
}
# The escape menu's "Main Menu" leaves a run for the title screen (the run save on disk); the
# window's close button then quits.
quit_game() {
  xdotool key --window "$win" Escape; sleep 1
  hold_click 484 365; sleep 1
  close_game
  wait_exit "$pid" 20
  pid=""
}
hold_click() {
  xdotool mousemove --window "$win" "$1" "$2"; sleep 0.15
  xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; sleep 0.3
}
shot() {
  import -window "$win" "$screens/campaign_$1.png" || fail "no screenshot $1"
  local n
  n=$(null_image_pixels "$screens/campaign_$1.png")
  # The log names every picture the program did not find (once each); a restart starts a new log.
  # A script that fails shows the program's error screen; every failing call is logged.
  ! grep -qF "Something went wrong in" "$log" || fail "$1 follows a script error: $(grep -F "Something went wrong in" "$log" | head -n3 | tr '\n' ' ')"
  [ "$n" -eq 0 ] || fail "$1 shows the null image ($n magenta pixels): $(grep -F "Image not found" "$log" | tr '\n' ' ')"
}

start_game
shot 1_title
# "New Game" is the second button of the title's column (Continue at y 210, 45 high, then 7 apart);
# the hangar's Start stands at its top right, and the advanced options log their Start's place.
new_game_to_hangar
# The hangar slides in before its Start takes a click: on a busy machine that can take longer than
# a second, so the click is tried again a few times.
tries=0
until grep -qF "Advanced options: start at" "$log"; do
  [ $tries -lt 5 ] || { tail -n 30 "$log"; fail "Start did not open the advanced options"; }
  sleep 1
  hold_click 1005 67
  wait_for_line "$log" "Advanced options: start at" 3 || true
  tries=$((tries + 1))
done
read -r sx sy < <(grep -F "Advanced options: start at" "$log" | tail -n1 | sed 's/.*start at //')
hold_click "$sx" "$sy"
wait_for_line "$log" "Campaign: new run" 20 || { tail -n 30 "$log"; fail "the launch did not start a run"; }
[ -f "$user/profile_Runner/saveData.lua" ] || sleep 2
shot 2_world
console_command "island 0"
wait_for_line "$log" "Campaign: island 0 entered" 10 || { tail -n 30 "$log"; fail "the island was not entered"; }
region=$(grep -F "Campaign: island 0 entered" "$log" | tail -n1 | sed 's/.*regions //' | awk '{print $1}')
[ -n "$region" ] || fail "no region offers a mission"
shot 3_island
# Entering the island opens the corporation's office; a click beside its picture dismisses it.
sleep 0.6
hold_click 100 100
# Then a new profile's first island offers the training battle: its third row skips it and every
# other tutorial, and the map takes input again.
answer_training_offer 450 415
sleep 0.5
console_command "region $region"
wait_for_line "$log" "Campaign: battle started in region $region" 15 || { tail -n 30 "$log"; fail "the region's battle did not start"; }
sleep 3
shot 4_battle
console_command "win"
# The mission-end window plays its rows; its done button at the panel's bottom right ends it.
wait_for_line "$log" "Victory screen: opened" 60 || { tail -n 40 "$log"; fail "no victory screen"; }
# The button takes the click only once the rows have played, which takes longer on a busy machine.
sleep 6
tries=0
until grep -qF "Campaign: battle won; island turn 1" "$log"; do
  [ $tries -lt 8 ] || { tail -n 40 "$log"; fail "the battle was not won"; }
  hold_click 620 533
  wait_for_line "$log" "Campaign: battle won; island turn 1" 6 || true
  tries=$((tries + 1))
done
sleep 2
shot 5_back_on_island
# Wait for the background writer to put the save on disk, then quit.
sleep 2
quit_game
save="$user/profile_Runner/saveData.lua"
[ -f "$save" ] || fail "no saveData.lua after the battle"
grep -qF '["island"] = 0, ' "$save" || fail "the save is not on island 0: $(head -c 400 "$save")"
grep -qF '["turn"] = 1, ' "$save" || fail "the save does not hold island turn 1"
grid_saved=$(grep -o '\["network"\] = [0-9]*' "$save" | head -n1)

start_game
shot 6_title_again
# "Continue" heads the title's column.
hold_click 150 232
wait_for_line "$log" "Campaign: run loaded from" 10 || { tail -n 30 "$log"; fail "Continue did not load the run"; }
line=$(grep -F "Campaign: run loaded from" "$log" | tail -n1)
echo "$line" | grep -qF "island 0, turn 1" || fail "the run came back elsewhere: $line"
echo "$line" | grep -qF "grid ${grid_saved##* }" || fail "the grid changed: $line vs $grid_saved"
sleep 1
shot 7_continued
quit_game
echo "PASS"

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
mkdir -p "$screens"
new_profile Runner
# A person's click is held a little longer than by default (timed for a loaded machine). The log
# names every picture the program did not find (once each; a restart starts a new log), and a
# script that fails shows the program's error screen: each screenshot is followed by a look for it.
click_times="0.15 0.2 0.3"
shot_prefix=campaign_ shot_check=check_no_script_failure

# The title's landscape slides in, then its buttons.
start_runner_game() {
  write_settings debug 1 last_profile '"Runner"'
  start_game 4.5
}
# The escape menu's "Main Menu" leaves a run for the title screen (the run save on disk); the
# window's close button then quits (quit_game).
leave_run() {
  xdotool key --window "$win" Escape; sleep 1
  hold_click 484 365; sleep 1
}

start_runner_game
shot 1_title
# "New Game" is the second button of the title's column (Continue at y 210, 45 high, then 7 apart);
# the hangar's Start stands at its top right, and the advanced options log their Start's place.
new_run_from_title
[ -f "$user/profile_Runner/saveData.lua" ] || sleep 2
shot 2_world
console_command "island 0"
wait_for_line "$log" "Campaign: island 0 entered" 10 || { tail -n 30 "$log"; fail "the island was not entered"; }
region=$(grep -F "Campaign: island 0 entered" "$log" | tail -n1 | sed 's/.*regions //' | awk '{print $1}')
[ -n "$region" ] || fail "no region offers a mission"
shot 3_island
# Entering the island opens the corporation's office; a click beside its picture dismisses it.
close_office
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
click_until "Campaign: battle won; island turn 1" 620 533 0 8 6 || { tail -n 40 "$log"; fail "the battle was not won"; }
sleep 2
shot 5_back_on_island
# Wait for the background writer to put the save on disk, then quit.
sleep 2
leave_run
quit_game
save="$user/profile_Runner/saveData.lua"
[ -f "$save" ] || fail "no saveData.lua after the battle"
grep -qF '["island"] = 0, ' "$save" || fail "the save is not on island 0: $(head -c 400 "$save")"
grep -qF '["turn"] = 1, ' "$save" || fail "the save does not hold island turn 1"
grid_saved=$(grep -o '\["network"\] = [0-9]*' "$save" | head -n1)

start_runner_game
shot 6_title_again
# "Continue" heads the title's column.
hold_click 150 232
wait_for_line "$log" "Campaign: run loaded from" 10 || { tail -n 30 "$log"; fail "Continue did not load the run"; }
line=$(grep -F "Campaign: run loaded from" "$log" | tail -n1)
echo "$line" | grep -qF "island 0, turn 1" || fail "the run came back elsewhere: $line"
echo "$line" | grep -qF "grid ${grid_saved##* }" || fail "the grid changed: $line vs $grid_saved"
sleep 1
shot 7_continued
leave_run
quit_game
echo "PASS"

#!/usr/bin/env bash
# The upgrade screen by input alone: a new run from the title, cores for the purse from the
# console's "cores", the second mech's tab clicked open, a core installed with the Install button,
# the mech's weapon dragged into the storage and back and powered with a click, the third mech's
# weapon left in the storage; the window closed (the run saves), the program quit and started
# again, and "Continue" brings back the same reactors and storage, also shown in the smallest
# window. Screenshots go to build/screens/upgrade_*.png and are checked for the null image's
# magenta.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
screens="$game_dir/../screens"
mkdir -p "$screens"
new_profile Runner
save="$user/profile_Runner/saveData.lua"

start_runner_game() {
  write_settings debug 1 last_profile '"Runner"'
  start_game 1.5
}
# A click rests and is held a little longer than by default, and the screen is given longer after
# it (timed for a loaded machine). The null image's magenta is looked for wider than by default:
# these screens show no colour near it.
click_times="0.2 0.2 0.4"
shot_prefix=upgrade_ shot_fuzz=12%
# A drag as a hand makes it: press, a few steps of movement, release.
drag() {
  xdotool mousemove --window "$win" "$1" "$2"; sleep 0.2
  xdotool mousedown 1; sleep 0.2
  local i
  for i in 1 2 3 4 5 6; do
    xdotool mousemove --window "$win" $(($1 + ($3 - $1) * i / 6)) $(($2 + ($4 - $2) * i / 6)); sleep 0.08
  done
  sleep 0.2; xdotool mouseup 1; sleep 0.4
}
# The reactor, storage and pilot lines of the run save: the mechs' "reactor" tables, the storage
# and every pilot's id and name (a pilot keeps its name over Continue).
state_of_save() {
  tr ',' '\n' < "$save" | grep -E 'iNormalPower|iUsedPower|iUndoPower|iUsedUndo|storage_size|"weapon"|"pilot"|"name"' |
    tr -d ' \t{}'
}

# Screen places on the 1280x720 screen (content/scripts/upgrade.lua and widgets.lua): the tabs
# stand at the left edge, the window box starts at (160, 112).
tab2="75 509"
tab3="75 629"
install="525 459"
slot0="730 350"
armory="1200 300"
stored0="1201 166"

start_runner_game
new_run_from_title
sleep 1
console_command "cores 3"
shot 1_campaign_tabs

# The second mech: one core in, its weapon into the storage and back, then powered by a click.
hold_click $tab2
sleep 1
shot 2_open
hold_click $install
shot 3_core_installed
drag $slot0 $armory
shot 4_weapon_stored
drag $stored0 $slot0
hold_click $slot0
sleep 0.5
shot 5_weapon_back_powered

# The weapon goes back into the storage and stays there.
drag $slot0 $armory
sleep 0.5
shot 6_weapon_stored_again

# A right click closes the window; the idle campaign saves the run, which is on disk once the
# run is left for the title.
hold_click 640 700 3
sleep 2
shot 7_closed
quit_game
[ -f "$save" ] || fail "no saveData.lua"
grep -qF '["storage_size"] = 4' "$save" || fail "the storage is not one weapon: $(grep -o 'storage[^}]*' "$save" | head)"
grep -qF '["storage_3"] = {["weapon"]' "$save" || fail "no stored weapon in the save"
grep -qE '\["iUndoPower"\] = [1-9]|\["iUsedUndo"\] = [1-9]' "$save" || fail "no installed core in the save"
grep -qF '["cores"] = 2' "$save" || fail "the purse did not pay one core: $(grep -o '\["cores"\] = [0-9]*' "$save")"
first=$(state_of_save)

start_runner_game
shot 8_title_again
# "Continue" heads the title's column once its buttons have slid in.
sleep 3
hold_click 150 232
wait_for_line "$log" "Campaign: run loaded from" 10 || { tail -n 30 "$log"; fail "Continue did not load the run"; }
sleep 1
# The continued run offers the training battle first: its second row skips it this time.
shot 8b_training_offer
hold_click 424 395
sleep 1
hold_click $tab3
sleep 1
shot 9_continued_storage
# The stored weapon under the pointer: its tooltip judges it against the third mech.
xdotool mousemove --window "$win" $stored0; sleep 0.6
shot 9b_stored_tooltip
# The smallest window: the panel's columns close up inside a box that starts beside the tabs, and
# the storage becomes a row under the box, so the stored weapon now stands there.
xdotool windowsize "$win" 1024 720
sleep 1.5
shot 10_1024
xdotool mousemove --window "$win" 215 635; sleep 0.6
shot 10b_1024_stored_tooltip
hold_click 640 700 3
sleep 2
quit_game
second=$(state_of_save)
[ "$first" = "$second" ] || fail "reactor or storage changed over Continue: $(diff <(echo "$first") <(echo "$second"))"
grep -q "Text not found" "$log" && grep "Text not found" "$log" | grep -qE "Upgrade_|Alert_|Gamepad_|Tutorial_Cores|TipT" &&
  fail "the upgrade screen asked for missing texts: $(grep 'Text not found' "$log" | sort -u | head)"
echo "PASS"

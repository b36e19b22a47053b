#!/usr/bin/env bash
# The title screen and the hangar with real input: the program starts to the title, "New Game"
# slides the menu out, the profile's opening cinematic speaks (Escape skips it) and the hangar
# opens, a squad is chosen from the squad list, the first
# mech is renamed by typing, the start button and the advanced options' start launch the run,
# the mechs drop and the world map is reached. Quit, restart: "Continue" returns to the run. Once
# more in Arabic: the squad list.
# Screenshots go to build/screens/hangar_*.png; each is checked for the null image's magenta and
# the log for missing pictures and texts of these screens.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
screens="$game_dir/../screens"
mkdir -p "$screens"
new_profile Runner

# The landscape slides in over three seconds, then the buttons one by one.
start_runner_game() {
  write_settings debug 1 last_profile '"Runner"' language "${language:-1}"
  start_game 4.5
}
# A click moves the pointer onto its place twice, a pixel apart, before the press: the hangar's
# buttons light under the pointer on its movement over them. A press is held a little longer than by
# default (timed for a loaded machine), and a screenshot waits for the screen to settle.
click_times="0.15 0.2 0.3" click_nudge=1
shot_prefix=hangar_ shot_settle=0.5
# Lines the program logs for a picture or text it could not find, once per name.
check_missing() {
  local bad
  bad=$(grep -E "Missing image|missing text|Missing text|not a valid text" "$log" | grep -E "hangar|main_menus|strategy/|Hangar|Button_Main|Button_Hangar|Squad_|Title_|advanced/|Cinematic_|portraits/" || true)
  [ -z "$bad" ] || fail "missing pictures or texts: $bad"
}

start_runner_game
shot 1_title
# The menu column at 1280 x 720: "Continue" at y 210, "New Game" 52 lower, both 45 high.
hold_click 150 284
wait_for_line "$log" "Title screen: new game" 10 || { tail -n 30 "$log"; fail "New Game was not pressed"; }
# The profile's first new run: the opening cinematic speaks over the landscape before the hangar.
wait_for_line "$log" "Title screen: the opening cinematic plays" 10 || { tail -n 30 "$log"; fail "no opening cinematic"; }
wait_for_line "$log" "Radio window: " 10 || { tail -n 30 "$log"; fail "the title's radio window did not speak"; }
sleep 2
shot 1b_opening
grep -q "Hangar: opened with squad" "$log" && fail "the hangar opened while the cinematic spoke"
# Escape skips the rest of it.
xdotool key --window "$win" Escape
wait_for_line "$log" "Hangar: opened with squad" 10 || { tail -n 30 "$log"; fail "the hangar did not open"; }
sleep 1
shot 2_hangar
# The squad panel's "Change Squad" button, then the card of the first squad (page 0, slot 2).
hold_click 900 665
sleep 0.5
shot 3_squad_list
hold_click 380 232
wait_for_line "$log" "Hangar: squad 0 chosen" 10 || { tail -n 30 "$log"; fail "no squad was chosen"; }
# The first mech's name field, left of its row: type a new name and press Return.
hold_click 727 346
xdotool key --window "$win" --delay 40 End $(printf 'BackSpace %.0s' $(seq 1 20))
xdotool type --window "$win" --delay 60 -- "Rustbucket"
sleep 0.3
shot 4_renaming
xdotool key --window "$win" Return
wait_for_line "$log" "Hangar: mech 0 renamed to Rustbucket" 10 || { tail -n 30 "$log"; fail "the mech was not renamed"; }
# The pilot's pencil, right of the pilot's name: while the name is typed the pencil stays drawn on
# its button (it turned into a black square), and the long name typed keeps clear of the button.
hold_click 530 551
xdotool key --window "$win" --delay 40 End $(printf 'BackSpace %.0s' $(seq 1 20))
xdotool type --window "$win" --delay 60 -- "Wilhelmina Wol"
sleep 0.3
shot 4b_pilot_renaming
# The pencil's light stroke on its button, right of the typed name.
pencil=$(convert "$screens/hangar_4b_pilot_renaming.png" -crop 50x45+540+530 +repage -colorspace Gray -threshold 50% \
  -format '%[fx:round(mean*w*h)]' info:)
[ "$pencil" -ge 10 ] || fail "the pilot's pencil is not drawn while the name is typed ($pencil light pixels)"
xdotool mousemove --window "$win" 1200 700
sleep 0.3
shot 4b_pilot_renaming_away
xdotool key --window "$win" Return
wait_for_line "$log" "Hangar: pilot renamed to Wilhelmina Wol" 10 || { tail -n 30 "$log"; fail "the pilot was not renamed"; }
shot 4c_pilot_renamed
# Start, then the advanced options' start button under the window's right edge.
hold_click 1005 67
sleep 0.5
shot 5_advanced
read -r sx sy < <(grep -F "Advanced options: start at" "$log" | tail -n1 | sed 's/.*start at //')
[ -n "${sx:-}" ] || fail "the advanced options were not shown"
hold_click "$sx" "$sy"
wait_for_line "$log" "Hangar: launch of" 10 || { tail -n 30 "$log"; fail "the launch did not begin"; }
sleep 1.2
shot 6_launch
wait_for_line "$log" "Campaign: new run with" 20 || { tail -n 30 "$log"; fail "the run did not start"; }
grep -F "Campaign: new run with" "$log" | tail -n1
sleep 1.5
shot 7_world
check_missing
sleep 2
quit_game
[ -f "$user/profile_Runner/saveData.lua" ] || fail "no run save after the launch"
grep -qF "Rustbucket" "$user/profile_Runner/saveData.lua" || fail "the typed mech name is not in the run"

start_runner_game
shot 8_title_again
hold_click 150 232
wait_for_line "$log" "Campaign: run loaded from" 10 || { tail -n 30 "$log"; fail "Continue did not load the run"; }
sleep 1
shot 9_continued
quit_game

# In Arabic the squad list's title tab stands at the top right: the coin box and the totals keep
# clear of it and of each other. "New Game" asks first, since a run is saved.
language=17 start_runner_game
hold_click 150 284
wait_for_line "$log" "Confirm box: yes at" 10 || { tail -n 30 "$log"; fail "New Game did not ask about the saved run"; }
read -r cx cy cw ch < <(grep -F "Confirm box: yes at" "$log" | tail -n1 | sed 's/.*yes at //')
hold_click $((cx + cw / 2)) $((cy + ch / 2))
wait_for_line "$log" "Hangar: opened with squad" 10 || { tail -n 30 "$log"; fail "the hangar did not open in Arabic"; }
sleep 1
hold_click 900 665
sleep 0.5
shot 10_squad_list_arabic
check_missing
quit_game
echo "PASS"

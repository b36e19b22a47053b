#!/usr/bin/env bash
# The front-end menus by real input. On the title Escape opens the options: the music volume is
# dragged down, a key is bound on the key binding page, Japanese is picked in the language menu,
# Done writes the settings file, and the window's close button quits. The next start shows the
# title and the options in Japanese with the key still bound; English is picked back. In a battle
# Escape opens the escape menu and Continue closes it; on the map it opens again, its options open
# over it, and its "Main Menu" returns to the title. A lost run shows the game-over summary, whose
# pilot choice opens the hangar with the kept pilot; the statistics open from the title's Statistics
# button and from the profile window.
# Every menu's screenshot goes to build/screens/menus_*.png and is checked for the null image's
# magenta, and no text id may be left untranslated on the way.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
screens="$game_dir/../screens"
mkdir -p "$screens"
new_profile Runner
settings="$user/settings.lua"
printf 'Settings = {\n\t["debug"] = 1,\n\t["last_profile"] = "Runner",\n}\n' > "$settings"

# The menus' clicks are held a little longer than by default and a key is given half a second:
# each opens or slides a window, timed for a loaded machine. Screenshots: the pointer rests in a
# corner, away from every tooltip, and the null image's magenta is looked for a little wider than by
# default (these screens show no colour near it).
click_times="0.15 0.2 0.3" key_wait=0.5
shot_prefix=menus_ shot_pointer="1275 5 0.4" shot_fuzz=8%
# Nothing of the map may stand over another of its windows (the map logs each such combination).
no_windows_together() {
  if grep -qF "Map: windows open together" "$log"; then fail "$1: $(grep -F "Map: windows open together" "$log" | head -n 3)"; fi
}
# A text id that was looked up and not found shows as itself: none may reach these screens.
check_texts() { fail_on_log '^Text not found: [A-Za-z0-9]+_[A-Za-z0-9_]+$' "raw text ids on screen"; }
setting() { grep -o "\[\"$1\"\] = [-0-9]*" "$settings" | head -n1 | awk '{print $3}'; }

# ---- first start: options, music, key, language
start_game 1.5
shot 01_title
key Escape
wait_for_line "$log" "Options: opened" 10 || fail "Escape on the title did not open the options"
shot 02_options
# The music slider's handle stands at its right end (full volume); drag it to the middle.
xdotool mousemove --window "$win" 1008 502; sleep 0.2
xdotool mousedown 1; sleep 0.2
xdotool mousemove --window "$win" 960 502; sleep 0.1
xdotool mousemove --window "$win" 920 502; sleep 0.2
xdotool mouseup 1; sleep 0.3
# The key binding page: End turn's first key becomes K.
hold_click 311 567
wait_for_line "$log" "Options: key bindings opened" 10 || fail "the key binding button did not open its page"
shot 03_hotkeys
hold_click 937 428
shot 04_hotkeys_capture keep
key k
wait_for_line "$log" "Options: key 107 bound to EndTurn (0)" 10 || { tail -n 20 "$log"; fail "the pressed key was not bound"; }
hold_click 825 555
# The language menu: Japanese shows its loading notice, then applies. (A click that comes while a
# page still closes or opens on a loaded machine is lost: each is made until the game answers it.)
click_until "Language menu: opened" 311 517 || fail "the language button did not open the language menu"
sleep 0.3
shot 05_language
click_until "Language menu: Japanese chosen" 640 515 || fail "the Japanese button did not choose Japanese"
sleep 0.5
hold_click 1000 655
wait_for_line "$log" "Options: closed, settings saved" 10 || fail "Done did not close the options"
sleep 1
[ "$(setting language)" = 10 ] || fail "the language is not in the settings file: $(cat "$settings")"
volume=$(setting music_volume)
[ -n "$volume" ] && [ "$volume" -lt 800 ] && [ "$volume" -gt 200 ] || fail "the music volume did not reach the settings file: $volume"
grep -qF '["hotkeys"]' "$settings" || fail "no key table in the settings file"
check_texts
quit_game

# ---- second start: Japanese, the binding kept; back to English
rm -f "$log"
start_game 1.5
grep -qF "Setting language" "$log" || fail "no language at start-up"
shot 06_title_japanese
key Escape
wait_for_line "$log" "Options: opened" 10 || fail "Escape did not open the options the second time"
shot 07_options_japanese
hold_click 311 567
wait_for_line "$log" "Options: key bindings opened" 10 || fail "no key binding page the second time"
# The page in Japanese shows the English names of keys; the End turn key is still K.
key Escape
click_until "Language menu: opened" 311 517 || fail "the language button did not open the language menu the second time"
sleep 0.3
click_until "Language menu: English chosen" 400 215 || fail "the English button did not choose English"
hold_click 1000 655
wait_count "Options: closed, settings saved" 1
sleep 1
[ "$(setting language)" = 1 ] || fail "English was not stored"
grep -o '\["hotkeys"\] = {[^}]*}' "$settings" | grep -qE '(^|[^0-9])107([^0-9]|$)' || fail "the key bound before the restart was lost: $(grep -o '\["hotkeys"\] = {[^}]*}' "$settings")"

# ---- a run: the escape menu in a battle and on the map
new_run_from_title
sleep 2
console_command "island 0"
wait_for_line "$log" "Campaign: island 0 entered" 10 || { tail -n 30 "$log"; fail "the island was not entered"; }
region=$(grep -F "Campaign: island 0 entered" "$log" | tail -n1 | sed 's/.*regions //' | awk '{print $1}')
# Entering the island opens the corporation's office; a click beside its picture dismisses it.
wait_for_line "$log" "Office: opened" 10 || { tail -n 30 "$log"; fail "the office did not greet the squad"; }
click_until "Office: closed" 100 100 || { tail -n 30 "$log"; fail "a click beside the office did not close it"; }
# Then a new profile's first island offers the training battle: its third row skips it.
answer_training_offer 450 415
sleep 0.5
console_command "region $region"
wait_for_line "$log" "Campaign: battle started in region $region" 15 || { tail -n 30 "$log"; fail "the battle did not start"; }
sleep 3
key Escape
wait_for_line "$log" "Escape menu: opened" 10 || fail "Escape in a battle did not open the escape menu"
shot 08_escape_menu_battle
no_windows_together 08_escape_menu_battle
hold_click 484 200
wait_for_line "$log" "Escape menu: action 0" 10 || fail "Continue did not close the escape menu"
key Escape
wait_count "Escape menu: opened" 2
shot 08_escape_menu
hold_click 484 255
wait_count "Options: opened" 2
shot 09_escape_options
key Escape
wait_count "Options: closed, settings saved" 2
hold_click 484 365
wait_for_line "$log" "Campaign: back to the title screen" 10 || { tail -n 30 "$log"; fail "Main Menu did not return to the title"; }
shot 10_back_to_title
no_windows_together 10_back_to_title

# ---- a lost run: the game-over summary (the run is continued, then its grid fails)
sleep 3
hold_click 150 232
wait_for_line "$log" "Campaign: run loaded from" 10 || { tail -n 30 "$log"; fail "Continue did not load the run"; }
sleep 2
console_command "power -10"
# The battle first plays its end: the swarm climbs onto the board, the banner shows, the mechs leave.
wait_for_line "$log" "Game over summary: lost" 45 || { tail -n 30 "$log"; import -window "$win" "$screens/menus_11_no_summary.png"; fail "the lost run did not show the game-over summary"; }
sleep 1
shot 11_game_over
xdotool mousemove --window "$win" 630 300; sleep 0.5
shot 12_game_over_pilot keep
hold_click 630 300
wait_for_line "$log" "carried into the next run" 10 || fail "the pilot choice did not end the summary"
# The hangar opens at once with the kept pilot in its first seat.
wait_count "Hangar: opened with squad" 2
sleep 1
shot 13_hangar_after_summary
no_windows_together 13_hangar_after_summary

# ---- statistics from the title's Statistics button and from the profile window
key Escape
wait_for_line "$log" "Title screen: back from the hangar" 10 || fail "Escape did not leave the hangar for the title"
sleep 2
hold_click 120 689
wait_for_line "$log" "Statistics: opened" 10 || fail "the title's Statistics button did not open the statistics"
shot 14_statistics
key Escape
key m
hold_click 640 305
wait_count "Statistics: opened" 2
shot 15_statistics_profile
key Escape
key Escape
check_texts
quit_game
echo "PASS"

#!/usr/bin/env bash
# The map editor through the game's own route: with the "debug" setting the console's "mapedit"
# opens it, a sample map is loaded by typing its name into the "Load map" field, a mountain is
# painted with a click, the map is saved under a typed name into the user's maps folder (a name
# that is no identifier is refused), and "Play!" starts the test battle on it, which the escape
# menu's editor buttons leave again. Screenshots of the editor and of the test battle go to build/screens/.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
mkdir -p "$user"
screens="$game_dir/../screens"
mkdir -p "$screens"

e2e_start_debug_game

editor_load_map orchard_1

# The "Mountain" brush, then a click on an empty space of the board.
hold_click 166 308
hold_click 640 470
sleep 0.5
xdotool mousemove --window "$win" 700 650; sleep 0.5
import -window "$win" "$screens/editor.png" || fail "no screenshot of the editor"

# "Save As" (below the New and Save buttons once a map is loaded): first a refused name.
hold_click 1000 107
type_text "../escape"
hold_click 888 107
wait_for_line "$log" "Map editor: refused map name" 10 || { tail -n 30 "$log"; fail "a name that is no identifier was not refused"; }
[ -e "$game_dir/escape.map" ] && fail "a map was written outside the maps folders"
hold_click 1000 107
type_text "e2e_orchard"
hold_click 888 107
for _ in $(seq 1 30); do [ -f "$user/maps/e2e_orchard.map" ] && break; sleep 0.1; done
[ -f "$user/maps/e2e_orchard.map" ] || { ls -R "$user"; fail "the map was not saved into the user's maps folder"; }
[ -e "$game_dir/maps/e2e_orchard.map" ] && fail "the map was written into the installation folder"
grep -q '^e2e_orchard = {' "$user/maps/e2e_orchard.map" || fail "the saved map file does not hold the map"
grep -q '\["terrain"\] = 4' "$user/maps/e2e_orchard.map" || fail "the painted mountain is not in the saved map"

# "Play!" in the "Editor" window: the test battle on the edited board.
hold_click 77 517
wait_for_line "$log" "Map editor: test battle started on e2e_orchard" 10 || { tail -n 30 "$log"; fail "Play! did not start the test battle"; }
sleep 1
import -window "$win" "$screens/editor_test_battle.png" || fail "no screenshot of the test battle"

# Escape opens the escape menu with the editor's two buttons: "Back to Editing" (the second) leaves
# the test battle, then "Leave Editor" (the first) the editor; the window's close button quits.
xdotool key --window "$win" Escape
wait_for_line "$log" "Escape menu: opened" 10 || fail "Escape did not open the escape menu in the test battle"
sleep 0.5
import -window "$win" "$screens/editor_escape_menu.png" || fail "no screenshot of the editor's escape menu"
hold_click 640 255
wait_for_line "$log" "Map editor: test battle left" 10 || fail "the escape menu did not leave the test battle"
xdotool key --window "$win" Escape; sleep 0.5
hold_click 640 200; sleep 0.5
wait_for_line "$log" "Escape menu: action 7" 10 || fail "the escape menu did not leave the editor"
kill -0 "$pid" 2>/dev/null || fail "leaving the editor ended the program"
close_game
wait_exit "$pid" 20
[ "$EXIT_CODE" = 0 ] || fail "the program did not end cleanly (exit code: $EXIT_CODE)"
echo "PASS"

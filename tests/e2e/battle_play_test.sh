#!/usr/bin/env bash
# A battle played by input alone, as a person reaches it before the title screen starts campaigns:
# with the "debug" setting the console's "mapedit" opens the editor, a map holding a mech and an
# enemy is loaded, "Play!" starts the test battle, the mech is selected and moved with clicks, its
# first weapon armed with the 1 key and fired at the enemy, and "End Turn" hands the board to the
# enemies, whose turn is played. Unit state is read back through the console's script mode.
# Screenshots of each step go to build/screens/battle_*.png; the pilot panel's is checked for the
# null image's magenta.
set -u
. "$(dirname "$0")/lib.sh"
# Before e2e_begin, which changes into the game folder.
fixtures="$(cd "$(dirname "$0")/../fixtures/e2e" && pwd)"
e2e_begin "$@"
mkdir -p "$user/maps"
cp "$fixtures/e2e_duel.map" "$user/maps/"
screens="$game_dir/../screens"
mkdir -p "$screens"

e2e_start_debug_game
shot_prefix=battle_

editor_load_map e2e_duel
hold_click 77 517
wait_for_line "$log" "Map editor: test battle started on e2e_duel" 10 || { tail -n 30 "$log"; fail "Play! did not start the test battle"; }
sleep 3
shot 1_start

[ "$(unit_at 1 2)" = "PunchMech 3" ] || fail "the mech is not on its space"
enemy=$(unit_at 3 3)
[ "${enemy% *}" = "Scuttler" ] || fail "the enemy is not on its space: $enemy"
enemy_health=${enemy#* }

# Select the mech, then move it next to the enemy.
read -r x y <<< "$(board_space 1 2)"; hold_click "$x" "$y"; sleep 0.3
shot 2_selected
# The unit box shows the pilot's face. A map's units are no squad mechs: made one, pointing at the
# face opens its pilot panel; pointing at the status icons opens the status list. None of it may
# fall back to the null image (magenta).
[ "$(ask "local u = Board:GetPawn(Point(1, 2)) u:SetMech() answer = u:IsMech()")" = "true" ] || fail "no mech"
xdotool mousemove --window "$win" 84 406; sleep 0.6
shot 2b_pilot_panel
# The unit box stands at the layout's "mech_box" (20, 720 - 236), 128 higher for a unit with a
# portrait (top 356); its name bar starts 49 above that, 25 high (307..331), and the first status
# icon stands 50 right of the bar's end, at about x 270. Its middle row, y 319, is inside the bar.
# The status list is a titled window right of the unit box; the band behind its title, in
# (35, 42, 59), is drawn nowhere else there.
title_band_pixels() {
  convert "$screens/battle_$1.png" -crop 1000x720+280+0 +repage -fill black +opaque "#232A3B" \
    -fill white -opaque "#232A3B" -format "%[fx:round(mean*w*h)]" info:
}
[ "$(title_band_pixels 2_selected)" -eq 0 ] || fail "the title band's colour shows without the status list"
# The list opens after the pointer has rested a moment: on a loaded machine that can take a few
# slow frames longer, so it is looked for again for a while.
xdotool mousemove --window "$win" 270 319; sleep 0.6
for _ in 1 2 3 4 5 6 7 8; do
  shot 2c_status_list
  [ "$(title_band_pixels 2c_status_list)" -gt 1000 ] && break
  sleep 0.5
done
[ "$(title_band_pixels 2c_status_list)" -gt 1000 ] || fail "pointing at the status icons did not open the status list"
no_magenta() {
  local n
  n=$(convert "$screens/battle_$1.png" -crop 760x660+0+60 +repage txt:- | grep -ci "#FF00FF")
  [ "$n" -eq 0 ] || fail "$1 shows the null image ($n magenta pixels)"
}
no_magenta 2b_pilot_panel
no_magenta 2c_status_list
read -r x y <<< "$(board_space 2 3)"; hold_click "$x" "$y"; sleep 1.5
shot 3_moved
[ "$(unit_at 2 3)" = "PunchMech 3" ] || fail "the mech did not move to (2, 3)"
[ "$(unit_at 1 2)" = "none" ] || fail "the mech is still on its old space"

# Arm the first weapon with its key, point at the enemy (the preview), then fire.
xdotool key --window "$win" 1; sleep 0.5
read -r x y <<< "$(board_space 3 3)"; xdotool mousemove --window "$win" "$x" "$y"; sleep 0.6
shot 4_preview
preview=$(ask "local d = Board:GetPawn(Point(3, 3)) answer = d and d:GetHealth() or 'none'")
[ "$preview" = "$enemy_health" ] || fail "the preview changed the enemy before the shot ($preview)"
hold_click "$x" "$y"; sleep 2
shot 5_fired
# The punch pushes its target one space on and hurts it.
[ "$(unit_at 3 3)" = "none" ] || fail "the enemy was not pushed off its space"
after=$(unit_at 4 3)
[ "${after% *}" = "Scuttler" ] || fail "the enemy is not where the push put it: $after"
[ "${after#* }" -lt "$enemy_health" ] || fail "the enemy took no damage ($enemy_health -> ${after#* })"

# End the turn: the enemies plan and play theirs; the planner's history (the console's
# "history") then holds the enemy's plan.
hold_click 125 675
sleep 5
xdotool key --window "$win" grave; sleep 0.3
type_text "history"
xdotool key --window "$win" Return; sleep 0.3
xdotool key --window "$win" grave; sleep 0.3
wait_for_line "$log" "Console: history" 10 || fail "the console did not take history"
grep -q "Scuttler.* from Point( 4, 3 )" "$log" || { tail -n 20 "$log"; fail "the enemies' turn was not played from where the push left the enemy"; }
sleep 2
shot 6_next_turn

kill "$pid"
wait "$pid" 2>/dev/null
pid=""
echo "PASS"

#!/usr/bin/env bash
# The campaign's screens by input alone: the title's "New Game" brings the world map up from the
# hangar; a click on the first island flies into it; a click on a region with a mission opens its
# mission window, where the CEO's briefing speaks in the radio window; a click on the board preview
# deploys into the battle; in the battle a voice event (the console's "text") is answered by the
# scripts and spoken in the battle's radio window, and a resisted hit flashes the background.
# Screenshots go to build/screens/screens_*.png; each is checked for the null image's magenta, and
# the log for missing images and raw text ids.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_screens screens_
new_profile Runner
write_settings debug 1 last_profile '"Runner"'
launch_game
check_window_size
sleep 1.5
# A person's click rests and is held a little longer than by default (timed for a loaded machine).
click_times="0.2 0.2 0.3"
shot_prefix=screens_


# "New Game" in the middle of the title's left column.
new_run_from_title
sleep 0.3
shot 1_intro
sleep 2
shot 2_world

# The world map at 1280 x 720: map scale 2 about (675, 385), the world's centre (255, 146) there;
# island 0's picture (150 x 110) stands at (20, 10), so its middle is on screen at (355, 223).
xdotool mousemove --window "$win" 355 223; sleep 0.5
shot 3_island_hover
hold_click 355 223
wait_for_line "$log" "Campaign: island 0 entered" 10 || { tail -n 30 "$log"; fail "a click on island 0 did not enter it"; }
sleep 1.2
shot 4_island
# The corporation's office greets the squad first; a click beside its picture dismisses it.
wait_for_line "$log" "Office: opened" 10 || fail "the office did not greet the squad"
hold_click 100 100
wait_for_line "$log" "Office: closed" 5 || fail "a click beside the office did not close it"
# Then a new profile's first island offers the training battle: the third row skips it and every
# other tutorial.
wait_for_line "$log" "Squad: the training battle is offered" 20 || fail "the first island did not offer the training battle"
sleep 0.6
shot 4b_training_offer
answer_training_offer 450 415
sleep 0.8
region=$(grep -F "Campaign: island 0 entered" "$log" | tail -n1 | sed 's/.*regions //' | awk '{print $1}')
[ -n "$region" ] || fail "no region offers a mission"
# The island view: zoom 6 about the island's middle (95, 65); a region's piece (46 x 38) stands at
# the island's corner plus its layout place.
read -r ax ay <<< "$(echo "8 8|52 4|96 10|6 42|52 40|98 44|26 74|74 72" | cut -d'|' -f$((region + 1)))"
rx=$((675 + (20 + ax + 23 - 95) * 6))
ry=$((385 + (10 + ay + 19 - 65) * 6))
xdotool mousemove --window "$win" "$rx" "$ry"; sleep 0.6
shot 5_region_hover
hold_click "$rx" "$ry"
wait_for_line "$log" "Radio window: briefing" 10 || { tail -n 30 "$log"; fail "the region's mission window did not brief (region $region at $rx $ry)"; }
sleep 1.5
shot 6_mission_window

# The board preview stands right of the window (x 595 to 1125, y 110 to 530): a click deploys.
xdotool mousemove --window "$win" 860 275; sleep 0.5
shot 7_deploy_hover
hold_click 860 275
wait_for_line "$log" "Campaign: battle started in region $region" 15 || { tail -n 30 "$log"; fail "the deploy button did not start the battle"; }
sleep 3
shot 8_battle

# A voice event in the battle: the scripts answer with a pilot's line, the radio window says it.
before=$(grep -c "Radio window: " "$log")
console_command "text PodCollected 0"
for i in $(seq 1 50); do
  [ "$(grep -c "Radio window: " "$log")" -gt "$before" ] && break
  sleep 0.1
done
[ "$(grep -c "Radio window: " "$log")" -gt "$before" ] || { tail -n 30 "$log"; fail "the battle's radio window said nothing"; }
sleep 0.8
shot 9_radio
console_command "resist"
sleep 0.4
shot 10_resist

# The achievement popups' locked icons are the achievement screens' own matter.
missing=$(grep -E "^(Image|Text) not found: " "$log" | grep -v "achievements/" | sort -u)
[ -z "$missing" ] || fail "the screens asked for what the content lacks: $missing"
if grep -qF "Something went wrong" "$log"; then grep -F "Something went wrong" "$log" | head -n 5; fail "a script call failed"; fi
echo "PASS"

#!/usr/bin/env bash
# The turn reset by the mouse, as a player meets it in a campaign battle: a run is launched from
# the title, the console's "island 0" and "region <n>" open a mission, the mechs are placed with
# clicks and the deployment confirmed; in the first turn the Railbolt mech is moved and fires (a
# turn with an action can be reset), then the Reset Turn button is clicked (pressed, held 0.2 s,
# released). Its question must show, stay after the release, carry words rather than its text id,
# and Yes must put the turn back as it began. Screenshots go to build/screens/reset_turn_*.png and
# are checked for the null image's magenta; the log for missing texts and script errors.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_screens reset_turn_
new_profile Resetter
write_settings debug 1 last_profile '"Resetter"'
launch_game
sleep 4.5
# A person's click rests and is held a little longer than by default (the battle's clicks were
# timed for a loaded machine); each screenshot is followed by a look for a failed script.
click_times="0.2 0.2 0.3"
shot_prefix=reset_turn_ shot_check=check_no_script_failure

# "x y" of a unit by its id, or "none".
unit_space() { ask "local u = Board:GetPawn($1) answer = u and (u:GetSpace().x .. ' ' .. u:GetSpace().y) or 'none'"; }
# How many units stand where they did at the turn's start, and the buildings' total health.
snapshot() {
  ask "local s = '' for id = 0, 2 do local u = Board:GetPawn(id) s = s .. (u and (u:GetSpace().x .. ',' .. u:GetSpace().y .. ',' .. u:GetHealth()) or '-') .. ' ' end \
for x = 0, 7 do for y = 0, 7 do local e = Board:GetPawn(Point(x, y)) if e and not (e:GetTeam() == 1) then s = s .. x .. ',' .. y .. ',' .. e:GetHealth() .. ' ' end end end answer = s"
}

# Title → hangar → advanced options → a new run with the first squad.
new_run_from_title
sleep 2
console_command "island 0"
wait_for_line "$log" "Campaign: island 0 entered" 10 || { tail -n 30 "$log"; fail "the island was not entered"; }
region=$(grep -F "Campaign: island 0 entered" "$log" | tail -n1 | sed 's/.*regions //' | awk '{print $1}')
[ -n "$region" ] || fail "no region offers a mission"
# The office's greeting, then the training battle's offer (its third row skips it).
wait_for_line "$log" "Office: opened" 10 || fail "the office did not greet the squad"
click_until "Office: closed" 100 100 || fail "a click beside the office did not close it"
answer_training_offer 450 415
sleep 0.5
console_command "region $region"
wait_for_line "$log" "Campaign: battle started in region $region" 15 || { tail -n 30 "$log"; fail "the region's battle did not start"; }
wait_for_line "$log" "Battle: deployment phase after turn 0" 20 || { tail -n 30 "$log"; fail "no deployment"; }
sleep 2

# Deployment: a click on each of three free zone spaces, then the End Turn key confirms.
zone=$(ask "local z = Board:GetZone('deployment') local s = '' local n = 0 for i = 1, z:size() do local p = z:index(i) \
if n < 3 and Board:GetPawn(p) == nil and Board:GetTerrain(p) == 0 then s = s .. p.x .. ' ' .. p.y .. ' ' n = n + 1 end end answer = s") || exit 1
read -r -a spots <<< "$zone"
[ "${#spots[@]}" -eq 6 ] || fail "three free deployment spaces were not found: $zone"
for i in 0 2 4; do
  click_space "${spots[$i]}" "${spots[$((i + 1))]}"
  sleep 0.4
done
shot 1_deployed
xdotool key --window "$win" space
wait_for_line "$log" "Battle: player phase after turn 0" 60 || { tail -n 30 "$log"; fail "the first turn did not begin"; }
# The turn-start file is written when the player's banner ends.
i=0
until [ -f "$user/profile_Resetter/undoSave.lua" ] || [ $i -ge 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -f "$user/profile_Resetter/undoSave.lua" ] || fail "no turn-start file"
sleep 1.5
before=$(snapshot) || exit 1
shot 2_turn_start

# The Railbolt mech (id 1) moves one space, then fires along its row.
mech=$(unit_space 1) || exit 1
read -r mx my <<< "$mech"
[ "$mx" != none ] || fail "no mech 1"
to=$(ask "local s = Board:GetPawn(1):GetSpace() local r = Board:GetReachable(s, 3, PATH_GROUND) answer = 'none' \
for i = 1, r:size() do local p = r:index(i) if not (p == s) and Board:GetPawn(p) == nil and answer == 'none' then answer = p.x .. ' ' .. p.y end end") || exit 1
[ "$to" != none ] || fail "mech 1 cannot move"
click_space "$mx" "$my"
sleep 0.4
read -r tx ty <<< "$to"
click_space "$tx" "$ty"
sleep 1.5
now=$(unit_space 1) || exit 1
[ "$now" = "$tx $ty" ] || fail "mech 1 did not move to $to"
xdotool key --window "$win" 1; sleep 0.4
if [ "$tx" -lt 4 ]; then fx=$((tx + 1)); else fx=$((tx - 1)); fi
click_space "$fx" "$ty"
sleep 2.5
shot 3_after_action
moved=$(snapshot) || exit 1
[ "$moved" != "$before" ] || fail "the move and the shot changed nothing"

# Click the Reset Turn button where it is drawn; its place is in the log (the screen's layout).
grep -qF "Text not found: Reset_Turn" "$log" && fail "the reset text was missing before the click"
read -r rx ry rw rh < <(grep -F "Battle: reset button at" "$log" | tail -n1 | sed 's/.*at //')
[ -n "${rh:-}" ] || fail "the reset button's place was not logged"
cx=$((rx + rw / 2)); cy=$((ry + rh / 2))
xdotool mousemove --window "$win" "$cx" "$cy"; sleep 0.5
shot 4_reset_hover
xdotool mousedown 1; sleep 0.2; xdotool mouseup 1
sleep 0.3
shot 5_question
sleep 1.2
shot 6_question_stays
# The question is open: the box dims the screen; its text is words, not the id.
grep -qF "Text not found: Reset_Turn" "$log" && fail "the question shows its raw id Reset_Turn"
grep -F "Text not found" "$log" | sed 's/^/note: /' >&2
# The box dims everything around it: the board's left part is much darker than before the click.
mean() { convert "$screens/reset_turn_$1.png" -crop 300x200+20+260 +repage -colorspace gray -format '%[fx:mean]' info:; }
lit=$(mean 4_reset_hover); dim=$(mean 6_question_stays)
awk "BEGIN { exit !($dim < $lit * 0.5) }" || fail "the screen is not dimmed under a question (before $lit, after $dim)"
# Yes stands left of the box's centre on its button row; the box is centred on the 1280x720 screen.
grep -F "Confirm box: yes at" "$log" >/dev/null || fail "the question box did not lay out its buttons"
read -r yx yy yw yh < <(grep -F "Confirm box: yes at" "$log" | tail -n1 | sed 's/.*at //')
hold_click $((yx + yw / 2)) $((yy + yh / 2))
wait_for_line "$log" "Battle: player phase after turn" 20 || true
sleep 4
shot 7_after_reset
after=$(snapshot) || exit 1
[ "$after" = "$before" ] || fail "Yes did not put the turn back: before [$before] after [$after]"
grep -qF "Script error" "$log" && fail "script error: $(grep -F "Script error" "$log" | head -n3 | tr '\n' ' ')"
grep -qF "EXCEPTION" "$log" && fail "the program crashed"

close_game
wait_exit "$pid" 20
pid=""
echo "PASS"

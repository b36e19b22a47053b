#!/usr/bin/env bash
# A battle left in the middle of the player's turn and continued, by input alone. A new run is
# launched from the title; on the first island the console's "mission Mission_Hold" puts the
# quarry's rockfall mission (a mission with an environment hazard) into region 0 and "region 0"
# deploys into it. The mechs are dropped with clicks, one mech moves and attacks with clicks and
# its weapon key, then Escape -> Quit ends the program. Started again, the title's Continue brings
# the battle back: the mech that acted stays spent (a click on it and on a free space does not move
# it), the others can still act, the undo list and the turn's actions are as they were, and the
# rockfall's panel is whole (no script error about the environment in the log).
# Screenshots go to build/screens/battle_continue_*.png and are checked for the null image.
set -u
. "$(dirname "$0")/lib.sh"
# Before e2e_begin, which changes into the game folder.
helper="$(cd "$(dirname "$0")/tools" && pwd)/run_helper.lua"
e2e_begin "$@"
screens="$game_dir/../screens"
mkdir -p "$screens"
rm -f "$screens"/battle_continue_*.png
starts=0
# Each check of a screenshot is followed by the test's look at the log.
shot_prefix=battle_continue_ shot_check=check_log
trap 'keep_log; e2e_cleanup' EXIT
new_profile Runner
write_settings debug 1 last_profile '"Runner"' speed 1000
save="$user/profile_Runner/saveData.lua"
# One xdotool takes every click and key of the test: on a loaded machine each start of xdotool
# costs a second or more.
xdo_start

# The log of this start must hold no script error.
check_log() { fail_on_log "has no method|Something went wrong in|Script error|EXCEPTION" "$1" 6; }
# "<x y> <active>" of the unit with the id, or "none".
unit_state() {
  ask "local u = Board:GetPawn($1) answer = u and (u:GetSpace().x .. ' ' .. u:GetSpace().y .. ' ' .. tostring(u:IsActive())) or 'none'"
}

# ---- a new run, the rockfall mission in region 0, the mechs dropped
start_game 1 "$helper"
mission_in_region_0 Mission_Hold
# The deployment's banner plays first: a click on the board under it is dropped.
wait_for_line "$log" "E2E: the mechs are ready" 20 || true
sleep 0.5
spots=$(ask "E2E.DeploySpots()")
[ -n "$spots" ] || fail "no free space to drop the mechs on"
read -r _ placed _ <<< "$(drop_mechs $spots)"
[ "${placed:-0}" -ge 3 ] || { shot deploy_failed; fail "only ${placed:-0} mechs were dropped"; }
sleep 1
shot 1_deployed
click_until "Battle: player phase" 125 675 0 4 15 ||
  { shot no_player_turn; tail -n 20 "$log"; fail "the player's turn did not begin"; }
# The mechs take clicks once the turn's banner is done.
wait_for_line "$log" "Battle: the State_Player banner is done" 30 || true
wait_for_line "$log" "E2E: the mechs are ready" 20 || true
sleep 1
shot 2_turn1

# ---- one mech moves and attacks: the chooser names a move and a target worth it
tries=0
while :; do
  plan=$(ask "E2E.Plan()")
  case "$plan" in busy|"none 0") ;; *) break ;; esac
  [ $tries -lt 30 ] || break
  sleep 0.5; tries=$((tries + 1))
done
read -r mx my tx ty fx fy <<< "$plan"
[ -n "${fy:-}" ] || { shot no_attack; tail -n 20 "$log";
  fail "the chooser found no attack for the first turn: $plan (board: $(ask "E2E.State()"))"; }
id=$(ask "answer = Board:GetPawn(Point($mx, $my)):GetId()")
click_space "$mx" "$my"
settled=$(count "E2E: the board settled")
click_space "$tx" "$ty"
wait_more "E2E: the board settled" "$settled" 8 || true
sleep 0.5
xdotool key --window "$win" 1; sleep 0.5
settled=$(count "E2E: the board settled")
click_space "$fx" "$fy"
wait_more "E2E: the board settled" "$settled" 8 || true
sleep 1
shot 3_acted
before=$(unit_state "$id")
[ "$before" = "$tx $ty false" ] || fail "the mech did not move and attack as a player made it: $before (plan $plan)"
# "<turn> <player units> <ready> <enemies>"
read -r _ _ others_before _ <<< "$(ask "E2E.State()")"
[ "$others_before" -ge 1 ] || fail "no other mech can act before quitting ($others_before)"

# ---- Escape -> Quit in the middle of the turn
sleep 1
xdotool key --window "$win" Escape
wait_for_line "$log" "Escape menu: opened" 10 || fail "Escape in the battle did not open the escape menu"
sleep 0.5
shot 4_escape_menu
hold_click 484 420
wait_for_line "$log" "Escape menu: action 4" 10 || fail "the menu's Quit was not taken"
wait_exit "$pid" 30
pid=""
[ -f "$save" ] || fail "no run save after quitting the battle"
grep -qF '["actions"] = 1, ' "$save" || fail "the run save does not hold the turn's attack: $(grep -o '\["actions"\] = [0-9]*' "$save")"

# ---- Continue: the same battle, the mech still spent, the rockfall's panel whole
start_game 1 "$helper"
shot 5_title
click_until "Campaign: run loaded from" 150 232 0 4 4 || fail "Continue did not load the run"
sleep 4
shot 6_continued
after=$(unit_state "$id")
[ "$after" = "$tx $ty false" ] || fail "the continued battle gave the mech back its actions: $after (was $before)"
read -r _ _ others_after _ <<< "$(ask "E2E.State()")"
[ "$others_after" = "$others_before" ] || fail "the mechs able to act changed: $others_before before, $others_after after"
# A player's try: the spent mech is clicked, then a free space next to it; it stays where it is.
free=$(ask "answer = 'none' for _, d in ipairs({Point(1,0), Point(-1,0), Point(0,1), Point(0,-1)}) do local p = Point($tx, $ty) + d if answer == 'none' and Board:IsValid(p) and not Board:IsBlocked(p, PATH_GROUND) then answer = p.x .. ' ' .. p.y end end")
[ "$free" != none ] || fail "no free space next to the mech"
click_space "$tx" "$ty"; sleep 0.3
click_space $free; sleep 1.5
shot 7_spent_mech_clicked
again=$(unit_state "$id")
[ "$again" = "$tx $ty false" ] || fail "the spent mech moved again after Continue: $again"
# The environment's panel: the mission's own hazard, named by its texts, without a script error.
grep -qF "Env_Rockfall" "$log" && fail "the continued battle's environment failed: $(grep -F Env_Rockfall "$log" | head -n 3)"
shot 8_environment_panel
check_log "after Continue"

kill "$pid"
wait "$pid" 2>/dev/null
pid=""
echo "PASS"

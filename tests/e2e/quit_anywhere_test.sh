#!/usr/bin/env bash
# Quitting from anywhere in a run exits cleanly. The program is started several times with the
# "debug" setting, each start carrying the run on through "Continue": at each screen (title, world
# map, island map, deployment, a player turn after a weapon's tooltip was hovered, the turn reset
# and the tooltip hovered again, the upgrade screen, the store) the escape menu is opened (Escape,
# or the gear over a map window that takes Escape itself; on the title its own Quit button) and
# Quit is clicked with the mouse. Every start must end with exit code 0, no crash report in the log
# or the user folder, no script error and no unit type looked up that the content lacks. One start
# continues the run saved mid-battle, hovers a tooltip, wins (the mission-end window, which holds
# the escape menu back, is shown and closed) and hovers and drags a weapon on the upgrade screen.
# Screenshots go to build/screens/quit_*.png and are checked for the null image's magenta.
set -u
. "$(dirname "$0")/lib.sh"
helper="$(cd "$(dirname "$0")/tools" && pwd)/run_helper.lua"
e2e_begin "$@"
screens="$game_dir/../screens"
mkdir -p "$screens" "$user/profile_Runner"
rm -f "$screens"/quit_*.png
# Every tutorial is seen (the training battle's offer, the battle's tips that wait for a click):
# each screen takes input at once.
tutorials=""
for t in Acid Armor Art ArtExtra Boosted BuildingDamage Combat CombatAiming CombatBonusTouch \
  CombatEnd CombatMech CombatMonster CombatMove CombatPunch CombatPunch_Touch CombatPush CombatUndo \
  CombatWeapon Cores Cores2 Cores2_Gamepad Cores3 Cores3_Gamepad Cracked DamagedMech DeadPilot \
  DeclineAll DeclineCombat Dismiss Drowning Environment ExpandBoardInfo ExplosiveRock Final \
  Final_Scaling Final_Scoring Fire Forest Frozen Frozen_Mech FullOverpower GridDefense Infected \
  InfoButton IslandNewGame Jelly Money Opening Overpower Pilot Pod PodDestroyed PowerGrid \
  PoweredPilot PushDamage PushDeath RegionName Rewards Rewards_Cores Rewards_Difficulty \
  Rewards_Power Rewards_Reputation Shattered Shield Spawning StartCombat Tips_Off Tips_On TouchAgain \
  TwoClick Water WaterUndo Weapon Weapons Weapons_Damage Weapons_Push Weapons_PushDamage Webbed; do
  tutorials="$tutorials\"Tutorial_$t\", "
done
printf 'Profile = { ["version"] = 1, ["visible_name"] = "Runner", ["tutorials"] = { %s}, }\n' "$tutorials" > "$user/profile_Runner/profile.lua"
printf 'Settings = {\n\t["debug"] = 1,\n\t["last_profile"] = "Runner",\n\t["speed"] = 1000,\n}\n' > "$user/settings.lua"
started=$(date +%s)
starts=0
trap 'keep_log; e2e_cleanup' EXIT

script_errors() { grep -E "Something went wrong in|Script error" "$log" | head -n 4 | tr '\n' ' '; }
no_script_error() { [ -z "$(script_errors)" ] || fail "$1 follows a script error: $(script_errors)"; }
# Screenshots: the null image's magenta is looked for wider than by default (these screens show no
# colour near it), and each is followed by a look for script errors.
shot_prefix=quit_ shot_fuzz=12% shot_check=no_script_error
# Each start is a new program on a machine loaded by the other tests: a click rests and is held
# longer than the shorter tests' so that its first frames still read it.
click_times="0.2 0.2 0.3"

# The program must end by itself with code 0: no crash report in the log or the user folder.
expect_clean_exit() {
  wait_exit "$pid" 30
  pid=""
  local reports
  reports=$(find "$user" -name 'CrashReport*' -o -name 'Dump_*' 2>/dev/null | head -n 3)
  grep -q "EXCEPTION" "$log" && { keep_log; fail "$1: the quit crashed: $(grep -A4 EXCEPTION "$log" | head -n 6 | tr '\n' ' ')"; }
  [ -z "$reports" ] || fail "$1: a crash report was written: $reports"
  [ "$EXIT_CODE" = 0 ] || fail "$1: the program ended with $EXIT_CODE"
  grep -qF "Escape menu: action 4" "$log" || [ "$1" = title ] || fail "$1: the escape menu's Quit was not what ended it"
  [ -z "$(script_errors)" ] || fail "$1: a script error: $(script_errors)"
  echo "quit from $1: clean after $(( $(date +%s) - started )) s"
}
# Escape opens the escape menu (over a window of the map that takes Escape itself, the gear at the
# top right does); its fifth button is Quit.
quit_by_menu() {
  local before
  before=$(count "Escape menu: opened")
  if [ "${2:-}" = gear ]; then
    # A click outside the map's window first closes the window; the next one opens the menu.
    click_until "Escape menu: opened" 1240 32 "$before" 3 2 ||
      { shot "${1}_no_menu"; fail "$1: the gear did not open the escape menu"; }
  else
    key Escape
    wait_for_line "$log" "Escape menu: opened" 5 && [ "$(count "Escape menu: opened")" -gt "$before" ] ||
      { shot "${1}_no_menu"; fail "$1: Escape did not open the escape menu"; }
  fi
  sleep 0.6
  shot "${1}_menu"
  # The menu takes clicks once it has faded in: on a busy machine a click may come earlier.
  click_until "Escape menu: action 4" 484 420 0 4 3 || { shot "${1}_quit_not_taken"; fail "$1: Quit did not take the click"; }
  expect_clean_exit "$1"
}
# The chooser of the whole-run test names free deployment spaces for the mechs (drop_mechs), and
# Confirm (End Turn's place) starts the first turn.
deploy() {
  wait_for_line "$log" "Battle: deployment phase" 30 || fail "no deployment"
  sleep 3
  [ "$(console_answer "dofile('$helper')" 30)" = loaded ] || fail "the chooser did not load"
  local placed
  read -r _ placed _ <<< "$(drop_mechs $(ask "E2E.DeploySpots()"))"
  [ "${placed:-0}" -ge 3 ] || { shot deploy_failed; fail "only ${placed:-0} mechs were dropped"; }
  sleep 1
  hold_click 125 675
  wait_for_line "$log" "Battle: player phase" 40 || { shot deploy_failed; fail "the first player turn did not come"; }
  sleep 2
}
# A mech is selected with a click and its first weapon's button pointed at: the tooltip with its
# animated picture shows.
hover_weapon() {
  local mx my
  read -r mx my <<< "$(console_answer "local u = Board:GetPawn(0) answer = u:GetSpace().x .. ' ' .. u:GetSpace().y" 30)"
  read -r mx my <<< "$(board_space "$mx" "$my")"
  hold_click "$mx" "$my"
  sleep 0.5
  xdotool mousemove --window "$win" 270 420; sleep 1.5
  shot "$1"
  # The repair button's tooltip: a weapon of no class, whose picture needs a stand-in carrier.
  xdotool mousemove --window "$win" 178 420; sleep 1
  ! grep -F "does not exist" "$log" || fail "a picture asked for a unit type the content lacks"
}

# The first island is entered (its office greeting dismissed with a click beside it) and a region
# with a mission launched: the battle begins with its deployment.
enter_island() {
  local before
  # A run saved on the island comes back on it; saved before the office's greeting was closed, the
  # greeting comes again, and the map takes no command under it.
  if grep -F "Campaign: run loaded from" "$log" | tail -n1 | grep -qF "(island 0"; then
    close_office 4
    return 0
  fi
  before=$(count "Campaign: island 0 entered")
  console_command "island 0"
  wait_for_line "$log" "Campaign: island 0 entered" 10 && [ "$(count "Campaign: island 0 entered")" -gt "$before" ] ||
    { tail -n 30 "$log"; fail "the island was not entered"; }
  close_office 10
  sleep 1
  # A new profile's first island then shows a page of the picture tutorials; its Continue closes it.
  if wait_for_line "$log" "Picture tutorial: page" 2; then
    sleep 0.5
    hold_click 1006 602
    wait_for_line "$log" "Picture tutorial: closed" 5 || fail "the picture tutorial's Continue did not close it"
  fi
}
launch_battle() {
  local region
  region=$(grep -F "missions in regions" "$log" | tail -n1 | sed 's/.*regions //' | awk '{print $1}')
  [ -n "$region" ] || fail "no region offers a mission"
  # The map takes the command once it has settled after the load: it is given again until taken.
  local tries=0
  until grep -qF "Campaign: battle started in region $region" "$log"; do
    [ $tries -lt 4 ] || { shot no_battle; tail -n 30 "$log"; fail "the battle did not start"; }
    sleep 1
    console_command "region $region"
    wait_for_line "$log" "Campaign: battle started in region $region" 8 || true
    tries=$((tries + 1))
  done
  wait_for_line "$log" "Battle: deployment phase" 30 || { tail -n 30 "$log"; fail "no deployment"; }
}

# ---- the title: its own Quit button
start_game 4
shot 1_title
# The title's buttons take clicks once they have slid in: on a busy machine the click is made again.
hold_click 150 440
for i in 1 2 3; do
  sleep 3
  kill -0 "$pid" 2>/dev/null && [ "$(ps -o stat= -p "$pid" | cut -c1)" != Z ] || break
  hold_click 150 440
done
expect_clean_exit title

# ---- the world map of a new run
start_game 4
new_run_from_title
sleep 2
shot 2_world
quit_by_menu 2_world

# ---- the island map
start_game 4
continue_run
enter_island
shot 3_island
quit_by_menu 3_island

# ---- deployment
start_game 4
continue_run
enter_island
launch_battle
sleep 3
shot 4_deployment
quit_by_menu 4_deployment

# ---- a player turn: a weapon's tooltip hovered, the turn reset (the run is loaded again from the
# turn's start, and units no longer used are freed), the tooltip hovered again
# A run saved in a battle keeps its mechs in the battle's table ("skip_pawns" in the squad's).
start_game 4
in_battle=no
grep -qE 'skip_pawns"\] = true' "$user/profile_Runner/saveData.lua" && in_battle=yes
continue_run
if [ $in_battle = yes ]; then
  # The run saved in the deployment comes back there with the mechs placed: Confirm starts the turn.
  shot 5_deployment_continued
  click_until "Battle: player phase" 125 675 0 4 15 || { shot deploy_failed; fail "Confirm did not start the first turn"; }
  sleep 2
else
  enter_island
  launch_battle
  deploy
fi
hover_weapon 5_player_turn_tooltip
console_command "undoturn"
wait_for_line "$log" "Campaign: run loaded from" 10 || { tail -n 30 "$log"; fail "the turn was not reset"; }
sleep 2
hover_weapon 5_player_turn_tooltip_again
quit_by_menu 5_player_turn

# ---- the mission's end and the upgrade screen: the run saved mid-battle is continued, a tooltip
# hovered, the battle won; the mission-end window (which holds the escape menu back) is closed, and
# back on the island a mech's weapon is hovered and dragged to the storage on the upgrade screen
start_game 4
continue_run
# The battle comes back in its player turn, the battle music with it.
wait_for_line "$log" "Starting Battle Music!" 5 || { tail -n 30 "$log"; fail "Continue did not return to the battle"; }
sleep 2
hover_weapon 6_continued_battle_tooltip
console_command "win"
wait_for_line "$log" "Victory screen: opened" 60 || { tail -n 40 "$log"; fail "no victory screen"; }
sleep 6
shot 6_mission_end
click_until "Campaign: battle won" 620 533 0 8 5 || { shot 6_victory_stuck; fail "the mission's end did not close"; }
sleep 2
shot 6_after_mission
# The first mech's tab on the map's left opens the upgrade screen on it.
hold_click 75 389
sleep 1.5
xdotool mousemove --window "$win" 730 350; sleep 1.5
shot 7_upgrade_weapon_hover
xdotool mousedown 1; sleep 0.2
for i in 1 2 3 4 5 6; do xdotool mousemove --window "$win" $((730 + 470 * i / 6)) $((350 - 50 * i / 6)); sleep 0.1; done
sleep 0.5
shot 7_upgrade_weapon_drag
xdotool mouseup 1; sleep 0.6
shot 7_upgrade_weapon_stored
quit_by_menu 7_upgrade gear

# ---- the store
start_game 4
continue_run
console_command "store"
wait_for_line "$log" "Store: opened" 5 || { tail -n 30 "$log"; fail "the store word did not open the store"; }
sleep 1.5
shot 8_store
quit_by_menu 8_store gear

[ $(( $(date +%s) - started )) -lt 240 ] || echo "note: the test took $(( $(date +%s) - started )) s"
echo "PASS"

#!/usr/bin/env bash
# A controller player on the campaign map. The front end by pad is pad_play_test's; here a kept
# profile (every tip seen, the second squad's colours open) starts a run with the mouse, and from
# the world map on only the pad plays: the stick moves the map's cursor onto the first island and A
# enters it, X opens the upgrade screen (Y installs a core, A powers the first weapon, the right
# stick opens the keyboard whose right shoulder recolours the mech), the stick lights a region with
# a mission, Start opens the escape menu over the island and its achievements (B, B close them), A
# opens the region's window, A deploys, and Start opens the escape menu; B closes it, the
# d-pad and A place the three mechs and Y confirms; a turn: A selects a mech and moves it, the
# right trigger arms its weapon and fires it, and Y ends the turn.
# The console gives the run its cores (what is tested is the pad, not how cores are earned).
# Every screen is kept as build/screens/padrun_*.png and checked for the null image.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
screens="$game_dir/../screens"
mkdir -p "$screens" "$user/profile_Pad"
rm -f "$screens"/padrun_*.png
# The program's log is kept beside the screenshots: what a picture shows is read against it.
trap 'cp "$log" "$screens/padrun_log.txt" 2>/dev/null; e2e_cleanup' EXIT
tutorials=""
for t in Combat Cores Cores2 Cores2_Gamepad Cores3 Cores3_Gamepad IslandNewGame Money Opening Pilot Pod \
  PowerGrid Rewards Rewards_Cores Rewards_Difficulty Rewards_Power Rewards_Reputation Weapon Weapons \
  Acid Armor Boosted CombatEnd DamagedMech DeadPilot Environment ExplosiveRock Fire Frozen Frozen_Mech \
  FullOverpower Infected Jelly Overpower PushDamage PushDeath Water WaterUndo Webbed; do
  tutorials="$tutorials\"Tutorial_$t\", "
done
# Tips are off as well: a tip the list misses (a shield, a cracked tile: the battle is random) holds
# the enemies' turn until it is closed, and this test plays the controller's path, not the tips'.
printf 'Profile = { ["version"] = 1, ["visible_name"] = "Pad", ["hide_tutorials"] = true, ["tutorials"] = { %s}, ["squads"] = { true, true, }, }\n' \
  "$tutorials" > "$user/profile_Pad/profile.lua"
# The options' "Tile select": the d-pad moves the board's cursor a space at a time.
printf 'Settings = {\n\t["debug"] = 1,\n\t["last_profile"] = "Pad",\n\t["dpad_select"] = 1,\n}\n' > "$user/settings.lua"
save="$user/profile_Pad/saveData.lua"
test_input_begin

# Each screenshot is taken once the screen has had a moment to settle.
shot_prefix=padrun_ shot_settle=0.6

# Where the stick last left the map's cursor ("x y"); before the first push, where it starts (left
# of the screen's middle).
cursor_at() {
  local line
  line=$(grep -F "Map: the cursor stops at" "$log" | tail -n1)
  if [ -z "$line" ]; then echo 590 360; else echo "$line" | sed 's/.*stops at \([0-9-]*\), \([0-9-]*\) over.*/\1 \2/'; fi
}
# Pushes the stick towards ($1, $2) and lets go, again from where the cursor stopped, until the
# cursor stops over what the log line's end names ($3, an extended regular expression such as
# "island 0" or "region (1|4)"). The game's clock runs slower than the wall's on a loaded machine,
# so each push is measured from the last stop rather than timed in advance.
stick_to() {
  local tx=$1 ty=$2 want=$3 try x y stops
  for try in 1 2 3 4 5 6 7 8 9 10; do
    read -r x y < <(cursor_at)
    grep -F "Map: the cursor stops at" "$log" | tail -n1 | grep -qE "over ($want)\$" && [ "$try" -gt 1 ] && return 0
    read -r vx vy t < <(awk -v x="$x" -v y="$y" -v tx="$tx" -v ty="$ty" 'BEGIN {
      dx = tx - x; dy = ty - y; d = sqrt(dx * dx + dy * dy); if (d < 1) d = 1
      # 20000 of 32767 moves about 270 pixels a second at full frame rate, 14000 about 130.
      v = d > 150 ? 20000 : 14000; speed = d > 150 ? 270 : 130
      printf "%d %d %.2f\n", v * dx / d, v * dy / d, (d < 12 ? 12 : d) / speed / 1.5 }')
    stops=$(count "Map: the cursor stops at")
    # The push and its release go in at once, so that the program times the push itself.
    printf 'axis leftx %d\naxis lefty %d\nwait %s\naxis leftx 0\naxis lefty 0\n' "$vx" "$vy" "$t" >> "$steps"
    local i=0
    while [ "$(count "Map: the cursor stops at")" -le "$stops" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
    grep -F "Map: the cursor stops at" "$log" | tail -n1 | grep -qE "over ($want)\$" && return 0
  done
  tail -n 20 "$log"
  fail "the stick did not bring the map's cursor over $want"
}

launch_game
grep -qF "Found a valid controller, named: Vornholt test pad" "$log" || fail "the virtual pad was not taken for a controller"
new_run_from_title
sleep 2
console_command "cores 2"
sleep 1
# The first press only wakes the pad (the mouse had the game).
pad_taps b
sleep 0.5

# ---- the world map: the cursor is drawn; the stick lights the first island; A enters it
shot 01_world_map_cursor
stick_to 360 215 "island 0"
sleep 0.5
shot 02_island_lit
pad_taps a
expect "Campaign: island 0 entered" 10 "A over the lit first island did not enter it"
expect "Office: opened" 10 "the island's office did not open"
sleep 1.5
shot 03_office
pad_taps a
expect "Office: closed" 10 "A did not close the office"
sleep 2
shot 04_island

# ---- the upgrade screen: X opens it; Y installs a core; A powers; the right stick recolours
pad_taps x
expect "Sliding window: tab" 10 "X did not open the upgrade screen"
sleep 1.5
shot 05_upgrade
cores_before=$(saved cores)
pad_taps y
sleep 1
shot 06_core_installed
pad_taps a
sleep 0.5
shot 07_weapon_powered
pad_taps rightstick
sleep 1
shot 08_recolour_keyboard
pad_taps rightshoulder
sleep 1
shot 09_recoloured
pad_taps x
sleep 1
pad_taps b
expect "Sliding window: closing" 10 "B did not close the upgrade screen"
sleep 1.5
[ "$(saved cores)" != "$cores_before" ] || fail "Y installed no core (the run save still holds $cores_before)"

# ---- a region with a mission: the stick lights it, A opens its window, A deploys
missions=$(grep -F "Campaign: island 0 entered; missions in regions" "$log" | tail -n1 | sed 's/.*missions in regions *//' | tr -s ', ' '|' | sed 's/^|//; s/|$//')
[ -n "$missions" ] || fail "the log names no region with a mission"
import -window "$win" "$home/island.png" || fail "no screenshot of the island"
read -r tx ty < <(colour_target "$home/island.png" '#8D3731' "")
[ -n "${tx:-}" ] || fail "no red region on the island"
stick_to "$tx" "$ty" "region ($missions)"
sleep 0.5
shot 10_region_lit

# ---- Start over the island: the escape menu's hints alone (the map's Select and Examine go); its
# Achievements shows the window's hints alone; B closes the window, B the menu
pad_taps start
expect "Escape menu: opened" 10 "Start did not open the escape menu over the island"
sleep 1
shot 10a_island_escape_menu
pad_taps dpdown dpdown a
sleep 1
shot 10b_escape_achievements
pad_taps b
sleep 0.5
pad_taps b
expect "Escape menu: closed" 10 "B did not close the escape menu over the island"
sleep 0.5
pad_taps a
expect "Radio window: briefing Mission_Briefing" 10 "A over a lit region opened no mission window"
sleep 1.5
shot 11_region_window
pad_taps a
expect "Battle: deployment phase" 20 "A in the mission window did not deploy"
sleep 4
shot 12_deployment

# ---- Start opens the escape menu
pad_taps start
expect "Escape menu: opened" 10 "Start did not open the escape menu"
sleep 1
shot 13_escape_menu

# ---- B closes the menu; the d-pad walks the cursor into the zone and A places each mech
pad_taps b
expect "Escape menu: closed" 10 "B did not close the escape menu"
cursor_count() { count "Battle: the cursor stands on"; }
cursor_now() { grep -F "Battle: the cursor stands on" "$log" | tail -n1 | sed 's/.*stands on \([0-9-]*\), \([0-9-]*\)$/\1 \2/'; }
# One press of the d-pad, once the battle has logged where it left the cursor.
dpad() {
  local before
  before=$(cursor_count)
  pad_taps "$1"
  local i=0
  while [ "$(cursor_count)" -le "$before" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
  [ "$(cursor_count)" -gt "$before" ] || { tail -n 20 "$log"; fail "the d-pad ($1) did not move the board's cursor"; }
}
# Walks the cursor to space ($1, $2): with tile select up and down change y, left and right x.
cursor_to() {
  local x y n
  for n in $(seq 1 20); do
    read -r x y < <(cursor_now)
    [ "$x" = "$1" ] && [ "$y" = "$2" ] && return 0
    if [ "$x" -lt "$1" ]; then dpad dpright
    elif [ "$x" -gt "$1" ]; then dpad dpleft
    elif [ "$y" -lt "$2" ]; then dpad dpdown
    else dpad dpup; fi
  done
  fail "the cursor did not reach $1, $2 (it stands on $x, $y)"
}
dpad dpup
zone_now() { grep -F "Battle: deployment zone" "$log" | tail -n1 | sed 's/.*zone *//'; }
first_zone=$(zone_now)
[ -n "$first_zone" ] || fail "the log names no deployment zone"
placed_spaces=""
for mech in 0 1 2; do
  target=""
  for s in $(zone_now); do
    case " $placed_spaces " in *" $s "*) continue ;; esac
    target=$s; break
  done
  [ -n "$target" ] || fail "no free space left in the zone for mech $mech"
  cursor_to "${target%,*}" "${target#*,}"
  pad_taps a
  expect "Battle: mech $mech placed at ${target%,*}, ${target#*,}" 10 "A did not place mech $mech on $target"
  placed_spaces="$placed_spaces $target"
  sleep 1
  shot "14_placed_$mech"
done
pad_taps y
expect "Battle: player phase after turn" 20 "Y did not confirm the deployment"
sleep 3
shot 15_first_turn

# ---- a turn: A on the last placed mech selects it, A on a free space of the zone moves it there
last=${placed_spaces##* }
# (The turn's start may have moved the cursor: one step away and back puts it on the mech.)
read -r lx ly <<< "${last%,*} ${last#*,}"
if [ "$lx" -gt 0 ]; then dpad dpleft; else dpad dpright; fi
cursor_to "$lx" "$ly"
pad_taps a
sleep 0.5
shot 16_selected
free=""
# (A space of the zone as it stands now: units that came on since it was first logged are left out.)
for s in $(zone_now); do
  case " $placed_spaces " in *" $s "*) continue ;; esac
  free=$s; break
done
[ -n "$free" ] || fail "no free space to move to"
cursor_to "${free%,*}" "${free#*,}"
sleep 0.3
shot 17_move_aimed
pad_taps a
sleep 2
shot 18_moved
# The right trigger arms the first weapon; the stick's cursor aims it one space up; the trigger
# again fires.
pad axis righttrigger 32767; pad wait 0.1; pad axis righttrigger 0; pad wait 0.3
read -r mx my < <(cursor_now)
if [ "$my" -gt 0 ]; then dpad dpup; else dpad dpdown; fi
sleep 0.3
shot 19_weapon_aimed
pad axis righttrigger 32767; pad wait 0.1; pad axis righttrigger 0; pad wait 0.3
sleep 3
shot 20_fired
# Y ends the turn (A answers the question whether to end it with units still able to act).
ends=$(count "Battle: end of turn phase")
turns=$(count "Battle: player phase after turn")
pad_taps y
sleep 1
shot 21_end_turn_asked
[ "$(count "Battle: end of turn phase")" -gt "$ends" ] || pad_taps a
i=0
while [ "$(count "Battle: end of turn phase")" -le "$ends" ] && [ $i -lt 150 ]; do sleep 0.1; i=$((i + 1)); done
[ "$(count "Battle: end of turn phase")" -gt "$ends" ] || { tail -n 20 "$log"; fail "Y (and A to the question) did not end the turn"; }
i=0
while [ "$(count "Battle: player phase after turn")" -le "$turns" ] && [ $i -lt 900 ]; do sleep 0.1; i=$((i + 1)); done
[ "$(count "Battle: player phase after turn")" -gt "$turns" ] || { tail -n 20 "$log"; fail "the enemies' turn did not end in the player's next turn"; }
sleep 2
shot 22_second_turn
echo "PASS"

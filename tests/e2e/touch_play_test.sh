#!/usr/bin/env bash
# A new player on a touch screen only, as far as a finger reaches: the first touch switches the
# title to its touch layout; the new-profile slot, the tips box and Create make a profile; New Game
# starts the run's opening lines, and taps on the lines only hurry them (they never start the new
# run over again); the hangar's Change Squad opens the squad list, a tap on a card's name row
# takes the squad, a finger held on a weapon shows its tooltip and a finger dragged off a button
# does not press it; Start and the run settings' Start launch the run; a tap previews the first
# island and a second lands; a tap on a region with a mission opens its window and a tap on the
# map there deploys; the mechs stand placed and Confirm starts the first turn. Then a turn by touch:
# a touch selects a mech; a finger held on a space previews its move and the lift moves it; a tap
# on the unit panel's weapon slot arms the weapon; a first touch on a target only marks it and the
# panel's fire button fires; End Turn asks (mechs can still act), yes ends the turn and the
# enemies' turn ends in the player's next.
# The finger is the touch device the program follows for VORNHOLT_TEST_INPUT (see lib.sh); the
# screens are kept as build/screens/touch_*.png and checked for the null image.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
screens="$game_dir/../screens"
mkdir -p "$screens" "$user"
rm -f "$screens"/touch_*.png
# The program's log is kept beside the screenshots: what a picture shows is read against it.
trap 'cp "$log" "$screens/touch_log.txt" 2>/dev/null; e2e_cleanup' EXIT
test_input_begin

# Each screenshot is taken once the screen has had a moment to settle.
shot_prefix=touch_ shot_settle=0.6

launch_game
expect "Profile selector: opened, no profile is chosen" 15 "the first start did not open the profile selector"
sleep 1

# The slot, the tips box (off), Create.
finger touch 628 230
sleep 0.5
finger touch 552 352
shot 01_new_profile
finger touch 790 488
expect "Save game cache: Creating directory profile_Alpha... Ok" 10 "Create made no profile"
sleep 1
shot 02_title

# New Game (the touch layout's taller buttons), then three taps on the opening lines.
finger touch 170 300
expect "the opening cinematic plays" 15 "New Game did not start the opening lines"
for _ in 1 2 3 4 5; do
  sleep 1
  grep -qF "Hangar: opened with squad" "$log" && break
  finger touch 640 360
done
expect "Hangar: opened with squad 0" 20 "the opening lines did not end in the hangar"
[ "$(count "Title screen: new game")" = 1 ] || fail "taps on the opening lines started the new run again ($(count "Title screen: new game") times)"
sleep 3
shot 03_hangar

# A finger that goes down on Back and slides off before it lifts does not close the hangar.
finger down 285 67
finger move 285 200
finger move 640 360
finger up 640 360
sleep 1
grep -qF "Title screen: back from the hangar" "$log" && fail "a finger dragged off Back closed the hangar"

# Change Squad opens the list; only a card's name row takes a tap: Tidebreakers' is the second row.
finger touch 900 665
sleep 1
shot 04_squad_list
finger touch 380 230
expect "Hangar: squad 0 chosen" 10 "a tap on the squad's card did not take it"
sleep 1
# A finger held on the first weapon shows its tooltip while it stays down.
finger down 885 385
sleep 1.5
shot 05_weapon_held
finger up 885 385

# Start, then the run settings' own Start (its place is logged).
finger touch 1005 67
expect "Advanced options: start at" 10 "Start did not open the run settings"
read -r sx sy < <(grep -F "Advanced options: start at" "$log" | tail -n1 | sed 's/.*start at //')
sleep 0.5
shot 06_run_settings
finger touch "$sx" "$sy"
expect "Campaign: new run with Tidebreakers" 30 "the run settings' Start did not start the run"
sleep 4

# A tap previews the first island; a tap on it again lands.
finger touch 360 215
sleep 1.5
shot 07_island_preview
for try in 1 2 3; do
  finger touch 360 370
  wait_for_line "$log" "Campaign: island 0 entered" 4 && break
done
expect "Campaign: island 0 entered" 2 "two taps did not land on the first island"
expect "Office: opened" 10 "the island's office did not open"
sleep 1.5
finger touch 800 560
expect "Office: closed" 10 "a tap did not close the office"
sleep 2
shot 08_island

# A tap on the deepest red of a region with a mission opens its window.
tried=""
for try in 1 2 3 4; do
  import -window "$win" "$home/island.png" || fail "no screenshot of the island"
  read -r tx ty < <(colour_target "$home/island.png" '#8D3731' "$tried")
  [ -n "${tx:-}" ] || break
  tried="$tried $tx,$ty"
  finger touch "$tx" "$ty"
  wait_for_line "$log" "Radio window: briefing Mission_Briefing" 4 && break
done
expect "Radio window: briefing Mission_Briefing" 2 "taps on the island's red regions opened no mission"
sleep 1
shot 09_region_window
finger touch 840 275
expect "Battle: deployment phase" 20 "a tap on the region's map did not deploy"
sleep 4
shot 10_deployment
finger touch 205 675
expect "Battle: player phase after turn" 20 "Confirm did not start the first turn"
# The turn takes the finger once its banner is done: a touch during the banner already selects a
# mech, but the lift that moves it is dropped (on a loaded machine the banner's two seconds of the
# game's clock last far longer on the wall's).
expect "Battle: the State_Player banner is done" 60 "the first turn's banner never ended"
sleep 1
shot 11_player_turn

# ---- a turn by touch
where() { grep -F "$1" "$log" | tail -n1 | sed 's/.* \([0-9-]*\), \([0-9-]*\)$/\1 \2/'; }
grep -qF "Battle: mech 0 placed at" "$log" || fail "the log does not tell where mech 0 stands"
read -r mx my < <(where "Battle: mech 0 placed at")
# A touch on mech 0 selects it (its move is armed at once).
finger touch $(board_space "$mx" "$my")
expect "Battle: unit 0 selected" 10 "a touch on mech 0 did not select it"
sleep 0.5
shot 12_selected

# A finger held on a free space of the zone the mechs landed in previews the move; its lift moves
# the mech there. The zone as last logged holds no mech, but an enemy of the first turn may have
# walked onto a space of it: the lift there moves nothing, and the next space is tried. What the game
# did with such a lift is kept in build/screens/retry_touch_*.
occupied=" $(grep -F "Battle: mech " "$log" | grep -F "placed at" | sed 's/.*placed at \([0-9-]*\), \([0-9-]*\)$/\1,\2/' | tr '\n' ' ')"
dests=""
for s in $(grep -F "Battle: deployment zone" "$log" | tail -n1 | sed 's/.*zone *//'); do
  case "$occupied" in *" $s "*) continue ;; esac
  d=$(( ${s%,*} > mx ? ${s%,*} - mx : mx - ${s%,*} ))
  d=$(( d + (${s#*,} > my ? ${s#*,} - my : my - ${s#*,}) ))
  # Two steps away first: the preview shows a path.
  case "$d" in 2) dests="${s%,*},${s#*,} $dests" ;; 1) dests="$dests ${s%,*},${s#*,}" ;; esac
done
[ -n "$dests" ] || fail "no free space of the zone within two steps of mech 0"
tried=""
for dest in $dests; do
  tx=${dest%,*}; ty=${dest#*,}
  # A lift that moved nothing keeps mech 0 selected (a touch on it now would start a swipe), unless
  # the space held another unit, which the lift selected instead: then mech 0 is touched again.
  if [ -n "$tried" ] && grep -F "Battle: unit " "$log" | tail -n1 | grep -q "selected" &&
     ! grep -F "Battle: unit " "$log" | tail -n1 | grep -qF "unit 0 selected"; then
    selected=$(count "Battle: unit 0 selected")
    finger touch $(board_space "$mx" "$my")
    wait_more "Battle: unit 0 selected" "$selected" || fail "a touch on mech 0 did not select it again"
    sleep 0.5
  fi
  read -r px py < <(board_space "$tx" "$ty")
  lines=$(wc -l < "$log")
  finger down "$px" "$py"
  sleep 1
  [ -n "$tried" ] || shot 13_move_preview
  finger up "$px" "$py"
  wait_for_line "$log" "Battle: unit 0 used weapon 0 at" 8 && break
  tried="$tried $tx,$ty"
  # What the game did with the lift, kept past the test's second try (which clears touch_*.png).
  import -window "$win" "$screens/retry_touch_not_moved_$tx$ty.png" 2>/dev/null || true
  { echo "---- $(date +%T) the lift on $tx,$ty (mech 0 at $mx,$my) moved nothing:"; tail -n +"$((lines + 1))" "$log"; } \
    >> "$screens/retry_touch_log.txt"
done
grep -qF "Battle: unit 0 used weapon 0 at" "$log" || { tail -n 30 "$log"; fail "the finger's lift on$tried did not move mech 0"; }
sleep 1.5
shot 14_moved

# A tap on the unit panel's weapon slot arms the mech's weapon (its place in the touch layout).
finger touch 158 460
sleep 0.5
shot 15_weapon_armed
# A first touch on a space next to the mech only marks it as the target: the panel offers its
# fire button. (A space of the zone the other mechs do not stand on: open ground, not the grid's
# own buildings.)
read -r nx ny < <(where "Battle: unit 0 used weapon 0 at")
zone=" $(grep -F "Battle: deployment zone" "$log" | tail -n1 | sed 's/.*zone *//') "
others=" $(grep -F "placed at" "$log" | grep -vF "mech 0 " | sed 's/.*placed at \([0-9-]*\), \([0-9-]*\)$/\1,\2/' | tr '\n' ' ')"
ax=""
for d in "0 -1" "1 0" "0 1" "-1 0"; do
  read -r dx dy <<< "$d"
  x=$((nx + dx)); y=$((ny + dy))
  [ "$x" -ge 0 ] && [ "$x" -le 7 ] && [ "$y" -ge 0 ] && [ "$y" -le 7 ] || continue
  [ -z "$ax" ] && { ax=$x; ay=$y; }
  case "$zone" in *" $x,$y "*) ;; *) continue ;; esac
  case "$others" in *" $x,$y "*) continue ;; esac
  ax=$x; ay=$y; break
done
finger touch $(board_space "$ax" "$ay")
expect "Battle: the touch marks $ax, $ay" 10 "a touch on $ax, $ay next to the moved mech did not mark it as the target"
sleep 1
shot 16_shot_marked
grep -qF "Battle: unit 0 used weapon 1" "$log" && fail "the first touch on the target fired at once"
# The panel's fire button (beside the armed slot and its disarm button) fires at the marked space.
finger touch 360 460
expect "Battle: unit 0 used weapon 1 at $ax, $ay" 10 "the panel's fire button did not fire at $ax, $ay"
sleep 2
shot 17_fired

# End Turn asks whether to end it with mechs still able to act; a tap on yes ends it, and the
# enemies' turn ends in the player's next.
turns=$(count "Battle: player phase after turn")
ends=$(count "Battle: end of turn phase after turn")
asked=$(count "Confirm box: yes at")
finger touch 125 675
i=0
while [ "$(count "Confirm box: yes at")" -le "$asked" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ "$(count "Confirm box: yes at")" -gt "$asked" ] || { tail -n 20 "$log"; fail "End Turn did not ask whether to end the turn"; }
read -r bx by bw bh < <(grep -F "Confirm box: yes at" "$log" | tail -n1 | sed 's/.*yes at //')
sleep 0.5
shot 18_end_turn_asked
finger touch $((bx + bw / 2)) $((by + bh / 2))
i=0
while [ "$(count "Battle: end of turn phase after turn")" -le "$ends" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ "$(count "Battle: end of turn phase after turn")" -gt "$ends" ] || { tail -n 20 "$log"; fail "yes to the question did not end the turn"; }
i=0
while [ "$(count "Battle: player phase after turn")" -le "$turns" ] && [ $i -lt 900 ]; do sleep 0.1; i=$((i + 1)); done
[ "$(count "Battle: player phase after turn")" -gt "$turns" ] || { tail -n 20 "$log"; fail "the enemies' turn did not end in the player's next turn"; }
sleep 2
shot 19_second_turn
echo "PASS"

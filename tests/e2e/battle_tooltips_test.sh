#!/usr/bin/env bash
# The battle's tooltips over its panels, pointed at as a player points at them, in English and in
# Japanese: the options button's "Menu" over the turn counter under it, the environment's
# description beside its "Notice", the turn counter's own, and a selected mech's pilot panel beside
# the unit panel's name bar. A new run is launched from the title; on the first island the
# console's "mission Mission_Hold" and "region 0" start the rockfall mission, the mechs are dropped
# with clicks. Each tooltip must show (its frame's colour appears on the screen), the console's
# "layout" must find nothing on the frame, and with the debug setting the battle's own check runs
# on every still frame too (its findings fail the test at its end).
# Screenshots go to build/screens/battle_tooltips_*.png and are checked for the null image.
set -u
. "$(dirname "$0")/lib.sh"
# Before e2e_begin, which changes into the game folder.
helper="$(cd "$(dirname "$0")/tools" && pwd)/run_helper.lua"
e2e_begin "$@"
e2e_screens battle_tooltips_
new_profile Runner
write_settings debug 1 last_profile '"Runner"' speed 1000
xdo_start
# Each screenshot is taken once the screen has had a moment to settle.
shot_prefix=battle_tooltips_ shot_settle=0.6

# A right click puts the selected mech down.
right_click() {
  xdo mousemove --window "$win" "$1" "$2"; xdo_sleep 0.2
  xdo mousedown 3; xdo_sleep 0.2; xdo mouseup 3; xdo_sleep 0.3
  xdo_sync
}
# The pixels of a colour in a screenshot.
colour_pixels() {
  convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:round(mean*w*h)]' info:
}
# point <name> <x> <y> <frame colour>: the pointer rests on (x, y); the tooltip it opens must add
# its frame's colour to the screen (a frame of a few hundred units: 400 pixels or more), and the
# layout check must find nothing. The pointer then leaves for the screen's empty lower middle.
point() {
  local name="$1" x="$2" y="$3" colour="$4" before after
  xdo mousemove --window "$win" 640 700; xdo_sleep 0.5; xdo_sync
  shot "${name}_before"
  xdo mousemove --window "$win" "$x" "$y"; xdo_sleep 0.8; xdo_sync
  shot "$name"
  before=$(colour_pixels "$screens/battle_tooltips_${name}_before.png" "$colour")
  after=$(colour_pixels "$screens/battle_tooltips_${name}.png" "$colour")
  [ "$after" -ge $((before + 400)) ] || fail "$name: pointing at ($x, $y) showed no tooltip ($before -> $after pixels of $colour)"
  layout_check "$name"
  sleep 1.5
  layout_check "$name, a moment later"
}

start_game 1 "$helper"
mission_in_region_0 Mission_Hold
sleep 1.5
spots=$(ask "E2E.DeploySpots()")
[ -n "$spots" ] || fail "no free space to drop the mechs on"
set -- $spots
mech_x=$1 mech_y=$2
for _ in 1 2 3; do click_space "$1" "$2"; shift 2; done
sleep 1
hold_click 125 675
wait_for_line "$log" "Battle: player phase" 60 || fail "the player's turn did not begin"
wait_for_line "$log" "E2E: the mechs are ready" 20 || true
sleep 2
# The tips a new profile sees at the battle's start stand over the panels: the player closes them.
while tip=$(awk '/^Tip: [^ ]+ at /{at[$2]=$4" "$5" "$6" "$7; open[$2]=1} /^Tip: [^ ]+ closed/{open[$2]=0}
                END{for (id in open) if (open[id]) {split(at[id], r, " "); print id, int(r[1] + r[3] / 2), int(r[2] + r[4] / 2); exit}}' "$log") &&
      [ -n "$tip" ]; do
  read -r id x y <<< "$tip"
  hold_click "$x" "$y"
  wait_for_line "$log" "Tip: $id closed" 3 || fail "the tip $id did not close"
  sleep 0.5
done

white="#FFFFFF"
gold="#D9C788"
for language in english japanese; do
  console_command "set language $language"
  sleep 1
  # The options button (the gear at the top right) and its "Menu" 60 units under it, over the
  # turn counter.
  point "${language}_menu" 1220 30 "$white"
  # The environment's icon under its "Notice"; its description stands beside it.
  point "${language}_environment" 932 66 "$white"
  # The turn counter: the tooltip of the enemies' retreat.
  point "${language}_turn_counter" 1120 110 "$white"
  # A selected mech's portrait in the unit panel: its pilot's panel beside the name bar.
  click_space "$mech_x" "$mech_y"
  sleep 0.5
  point "${language}_pilot" 84 420 "$gold"
  right_click 640 700
done
console_command "set language english"
kill "$pid"
wait "$pid" 2>/dev/null
pid=""
echo "PASS"

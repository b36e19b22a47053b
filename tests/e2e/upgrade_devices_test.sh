#!/usr/bin/env bash
# The upgrade screen by each input device, on the first window and on the smallest: opened with the
# mouse, then a finger on its title bar switches it to its touch layout (the mech's name below the
# campaign's top bar, the test box above the screen's bottom), a tap on the first mech's weapon
# (which needs no power) shows its confirmation, the window shrinks to 1024 x 720 and the tap shows
# it there too; a d-pad press switches it to the controller's layout, X on the first weapon opens
# the picker, B closes it, the window grows back; last a finger taps the test box's button and the
# mech test starts. Each screen is judged by the console's "layout" and kept as
# build/screens/devices_*.png, checked for the null image.
# The console gives the run its cores (what is tested is the screen, not how cores are earned).
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
screens="$game_dir/../screens"
mkdir -p "$screens" "$user/profile_Devices"
rm -f "$screens"/devices_*.png
trap 'cp "$log" "$screens/devices_log.txt" 2>/dev/null; e2e_cleanup' EXIT
# Every tip seen and tips off: a tip would stand over the screen under test.
tutorials=""
for t in Combat Cores Cores2 Cores2_Gamepad Cores3 Cores3_Gamepad IslandNewGame Money Opening Pilot Pod \
  PowerGrid Rewards Rewards_Cores Rewards_Difficulty Rewards_Power Rewards_Reputation Weapon Weapons PoweredPilot; do
  tutorials="$tutorials\"Tutorial_$t\", "
done
printf 'Profile = { ["version"] = 1, ["visible_name"] = "Devices", ["hide_tutorials"] = true, ["tutorials"] = { %s}, }\n' \
  "$tutorials" > "$user/profile_Devices/profile.lua"
printf 'Settings = {\n\t["debug"] = 1,\n\t["last_profile"] = "Devices",\n}\n' > "$user/settings.lua"
test_input_begin

# Each screenshot is taken once the screen has had a moment to settle.
shot_prefix=devices_ shot_settle=0.6
# The console's "layout" on the screen on show (typed as console_command types, with time between
# the keys for a loaded machine): its findings fail the test, named with the state ($1). By touch
# ($2 "touch") the console closes by itself after a command.
check() {
  local start i=0 found
  start=$(wc -l < "$log")
  if [ "${2:-}" = touch ]; then
    xdotool key --window "$win" grave; sleep 0.3
    xdotool type --window "$win" --delay 30 -- layout; sleep 0.1
    xdotool key --window "$win" Return; sleep 0.3
  else
    console_command layout
  fi
  while [ $i -lt 100 ] && ! tail -n +"$((start + 1))" "$log" | grep -q "^Layout check: "; do
    sleep 0.1; i=$((i + 1))
  done
  [ $i -lt 100 ] || { tail -n 20 "$log"; fail "$1: the layout check did not answer"; }
  found=$(tail -n +"$((start + 1))" "$log" | grep "^Layout: " || true)
  [ -z "$found" ] || fail "$1: the layout check found: $found"
}
resize() {
  xdotool windowsize "$win" "$1" "$2"
  expect "OnWindowResize $1, $2" 10 "the window did not take the size $1 x $2"
  sleep 1.5
}

launch_game
new_run_from_title
sleep 2
console_command "cores 2"
sleep 1

# The mouse: the first mech's tab (content/scripts/widgets.lua: 110 wide at 20, 720 - 380).
hold_click 75 389
expect "Sliding window: tab 0 opened" 10 "a click on the first tab did not open the upgrade screen"
sleep 1.5
shot 01_mouse
check "mouse at 1280 x 720"

# A finger on the title bar's tab with the mech's name (the window's own content: it stays open)
# switches to touch, and the layout is asked for again.
finger touch 200 92
sleep 1
shot 02_touch
check "touch at 1280 x 720" touch
# A tap on the fist (by touch its card stands at 615, 242, 230 x 150) chooses it: the dimmed
# confirmation shows the card, its tooltip beside it and, under it, the note that it needs no power.
finger touch 730 317
sleep 0.5
shot 03_touch_confirm
check "the touch confirmation at 1280 x 720" touch
finger touch 40 40
sleep 0.5

resize 1024 720
shot 04_touch_1024
check "touch at 1024 x 720" touch
# The fist's confirmation on the narrow window (its card stands at 524, 242, 230 x 150): the tooltip
# right of the card, clear of the reactor's Install and Take out (it stood left of the card, on them).
finger touch 639 317
sleep 0.5
shot 04_touch_confirm_1024
check "the touch confirmation at 1024 x 720" touch
finger touch 40 40
sleep 0.5

# The first d-pad press only switches to the controller.
pad_taps dpdown
sleep 1
shot 05_pad_1024
check "the controller at 1024 x 720"
# The focus starts on the pilot; right moves it to the first weapon, whose X opens the weapons'
# picker (right of the frame, in place of the column of hints).
pad_taps dpright x
sleep 1
shot 06_pad_picker_1024
check "the controller's picker at 1024 x 720"
pad_taps b
sleep 0.5
grep -qF "Sliding window: closing" "$log" && fail "B in the picker closed the upgrade screen"

resize 1280 720
shot 07_pad_1280
check "the controller at 1280 x 720"

# Back to touch on the smallest window: the test box's button (under the frame, at 724, 562,
# 180 x 122) is in reach, and a tap on it starts the mech test.
resize 1024 720
finger touch 250 92
sleep 1
shot 08_touch_1024_again
finger touch 814 623
expect "Campaign: mech test started" 15 "a tap on the test box's button did not start the mech test"
sleep 2
shot 09_mech_test
echo "PASS"

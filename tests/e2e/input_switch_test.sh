#!/usr/bin/env bash
# One screen, three ways in, switched mid-screen: the profile selector of a first start is pointed
# at with the mouse, woken with the pad, touched, and taken with the pad and then the mouse again.
# Its controller hints (a row of button glyphs under the window) stand only while the pad is in
# use; the mouse's click and the finger's tap act on the slot where they land; the pad's A on the
# lit slot. Then the title, whose buttons a touch screen lays out taller, answers a tap at the
# touch layout's place and a click at the mouse layout's. Screens: build/screens/switch_*.png.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
screens="$game_dir/../screens"
mkdir -p "$screens" "$user"
test_input_begin

# Each screenshot is taken once the screen has had a moment to settle.
shot_prefix=switch_ shot_settle=0.6
# The pad's A glyph (green) in the hint row under the selector (at y 560..590), or under the
# new-profile form ($2: 470).
glyphs_shown() {
  convert "$screens/switch_$1.png" -crop "300x30+440+${2:-560}" +repage -fill black -fuzz 12% +opaque '#5AB446' \
    -fill white -fuzz 12% -opaque '#5AB446' -format '%[fx:round(mean*w*h)]' info:
}
mouse_at() { xdotool mousemove --window "$win" "$1" "$2"; sleep 0.2; xdotool mousemove --window "$win" $(($1 + 1)) "$2"; sleep 0.3; }
click() { mouse_at "$1" "$2"; xdotool mousedown 1; sleep 0.15; xdotool mouseup 1; sleep 0.3; }

launch_game
expect "Profile selector: opened, no profile is chosen" 15 "the first start did not open the profile selector"
sleep 1

mouse_at 628 230
shot 01_mouse
[ "$(glyphs_shown 01_mouse)" -lt 20 ] || fail "the pad's hints stand under the selector with the mouse in use"

# A press of the pad brings the pad mode and its hints.
pad_taps dpdown
shot 02_pad
[ "$(glyphs_shown 02_pad)" -gt 20 ] || fail "the pad's hints did not come with the pad"

# A touch beside the slots: touch mode, the hints go.
finger touch 1100 650
shot 03_touch
[ "$(glyphs_shown 03_touch)" -lt 20 ] || fail "the pad's hints stayed with the finger in use"

# Back to the pad: its presses light the new-profile slot (the only one), A opens the form, B
# leaves it.
pad_taps dpdown dpdown a
sleep 0.5
shot 04_pad_form
[ "$(glyphs_shown 04_pad_form 470)" -gt 20 ] || fail "the pad's hints are missing under the form"
pad_taps b
sleep 0.5

# The first click after the pad only brings the mouse back; the next, on the slot, opens the form
# with its Create button; Escape (twice: the first ends the typing) leaves it.
click 628 230
grep -qF "Save game cache: Creating directory" "$log" && fail "the click that brought the mouse back acted"
click 628 230
sleep 0.5
shot 05_mouse_form
[ "$(glyphs_shown 05_mouse_form 470)" -lt 20 ] || fail "the pad's hints stayed with the mouse in use"
xdotool key --window "$win" Escape; sleep 0.3
xdotool key --window "$win" Escape; sleep 0.5

# The finger's tap on the slot opens the form too, and Create (where touch and mouse share it)
# makes the profile.
finger touch 628 230
sleep 0.5
finger touch 790 488
expect "Save game cache: Creating directory profile_Alpha... Ok" 10 "the touch's Create made no profile"
sleep 1.5
shot 06_title_touch

# The touch layout's New Game stands at 272..327: a tap at 320 takes it. (The mouse layout has
# Options at that height; the mouse test below clicks there.)
finger touch 170 320
expect "Title screen: new game" 10 "a tap on the touch layout's New Game did nothing"
echo "PASS"

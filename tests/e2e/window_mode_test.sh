#!/usr/bin/env bash
# Window mode changes by real input, and the windows laid out after them. On the title Escape
# opens the options; Fullscreen is ticked by mouse (the window covers the display) and the options
# window is laid out again for the taller screen; it is unticked again. The window is then resized
# to 1000 x 600 (raised to the smallest ordinary window, 1024 x 720, where the footer texts must
# stay apart) and back to 1280 x 720. The achievement screen (A), the profile selector (P) and the
# profile window (M) then open with their frames and buttons in place.
# Screenshots go to build/screens/window_mode_*.png and are checked for the null image's magenta;
# no script error or untranslated text may appear on the way.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
screens="$game_dir/../screens"
mkdir -p "$screens"
new_profile Runner
write_settings last_profile '"Runner"' fullscreen 0

# A click is held a little longer than by default, and a click or a key is given longer after it:
# a change of the window's mode takes a while. Screenshots: the pointer rests in a corner, away from
# every tooltip, and the null image's magenta is looked for a little wider than by default (these
# screens show no colour near it).
click_times="0.15 0.2 0.4" key_wait=0.6
shot_prefix=window_mode_ shot_pointer="2 2 0.5" shot_fuzz=8%
geometry() { xdotool getwindowgeometry "$win" | grep -o 'Geometry: [0-9x]*' | cut -d' ' -f2; }
# Waits until the window has the given size (the program may answer a resize with one of its own).
# Expects the colours of a screenshot's pixels: name, then "x y r,g,b what" for each.
expect_pixels() {
  local name="$1" x y want what got; shift
  for probe in "$@"; do
    read -r x y want what <<< "$probe"
    got=$(pixel "$screens/window_mode_$name.png" "$x" "$y")
    [ "$got" = "$want" ] || fail "$name: no $what at ($x, $y): $got, not $want"
  done
}
wait_geometry() {
  local i=0
  while [ $i -lt 50 ]; do
    [ "$(geometry)" = "$1" ] && return 0
    sleep 0.1; i=$((i + 1))
  done
  fail "the window is $(geometry), not $1"
}
# A text id (a word with an underscore) looked up and not found shows as itself.
check_log() { fail_on_log "Script error|Something went wrong|EXCEPTION|^Text not found: [A-Za-z0-9]+_[A-Za-z0-9_]+$" "$1"; }

HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/stdout.txt" 2>&1 &
pid=$!
wait_for_line "$log" "Generating world..." 30 || { cat "$log" 2>/dev/null; fail "the frame loop never started"; }
win=$(wait_for_window) || fail "no window titled Vornholt"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 2

[ "$(geometry)" = 1280x720 ] || fail "the window starts at $(geometry), not 1280x720"

# ---- fullscreen on and off from the options, by mouse
key Escape
wait_for_line "$log" "Options: opened" 10 || fail "Escape on the title did not open the options"
shot 01_options
# The window's body, its Done button and its title bar, as the 1280 x 720 layout puts them.
expect_pixels 01_options "640 610 13,15,23 body" "1050 670 24,28,41 Done" "1100 62 35,42,59 title-bar"
# The Fullscreen box heads the second column: at (520, 160) of the 1280 x 720 screen.
hold_click 530 170
wait_for_line "$log" "Toggling Fullscreen!" 10 || fail "ticking Fullscreen did not switch the window"
sleep 1
screen=$(xdpyinfo 2>/dev/null | grep -o 'dimensions: *[0-9]*x[0-9]*' | grep -o '[0-9]*x[0-9]*')
sw=${screen%x*}; sh=${screen#*x}
wait_geometry "${sw}x$((sh + 1))"
shot 02_fullscreen_options
expect_pixels 02_fullscreen_options "640 650 13,15,23 body" "1050 710 24,28,41 Done" "1100 102 35,42,59 title-bar"
# The options window stays open and is laid out again for the taller screen: its box is centred
# 40 lower on the 801 lines, so the Fullscreen box is at (520, 200).
[ "$(grep -c "Options: closed" "$log")" = 0 ] || fail "the options closed when Fullscreen was ticked"
hold_click 530 210
[ "$(grep -c "Toggling Fullscreen!" "$log")" -ge 2 ] || { sleep 1; [ "$(grep -c "Toggling Fullscreen!" "$log")" -ge 2 ]; } ||
  fail "unticking Fullscreen did not switch the window back"
wait_geometry 1280x720
sleep 0.5
shot 03_windowed_options
expect_pixels 03_windowed_options "640 610 13,15,23 body" "1050 670 24,28,41 Done" "1100 62 35,42,59 title-bar"
[ "$(grep -c "Options: closed" "$log")" = 0 ] || fail "the options closed when Fullscreen was unticked"
key Escape
wait_for_line "$log" "Options: closed" 10 || fail "Escape did not close the options"

# ---- resize to 1000 x 600 (raised to 1024 x 720) and back
xdotool windowsize "$win" 1000 600
wait_for_line "$log" "OnWindowResize 1000, 600" 10 || fail "the resize did not reach the program"
wait_geometry 1024x720
sleep 1
shot 04_title_1024
xdotool windowsize "$win" 1280 720
wait_geometry 1280x720
sleep 1
shot 05_title_1280

# ---- the windows after the changes
# The title's Achievements and Profile buttons, above Statistics at the foot of the column.
hold_click 120 652
shot 06_achievements
expect_pixels 06_achievements "170 180 24,28,41 first-squad-box" "1100 620 24,28,41 Done" "140 40 73,92,121 title-tab"
key Escape
hold_click 120 607
shot 07_profile_selector
expect_pixels 07_profile_selector "400 200 24,28,41 profile-slot" "860 260 24,28,41 delete-button"
key Escape
key m
shot 08_profile_window
expect_pixels 08_profile_window "470 170 24,28,41 Achievements-button" "850 610 24,28,41 Done" "600 130 13,15,23 body"
key Escape
check_log "after the window mode changes"

close_game
wait_exit "$pid" 20
[ "$EXIT_CODE" = 0 ] || fail "the program did not end cleanly (exit code: $EXIT_CODE)"
pid=""
echo "PASS"

#!/usr/bin/env bash
# Display handling of the real program: fullscreen on the shader path, then an ordinary window
# with the stretched canvas on the fixed-function path whose saved place lies off the display.
# Checks the log, the window's geometry, that frames really reach the window, and the settings
# written on quit.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
mkdir -p "$user"

# Starts the program with the given settings, waits for its window and prints its id.
start_with_settings() {
  printf 'Settings = {\n%s\n}\n' "$1" > "$user/settings.lua"
  rm -f "$user/log.txt"
  HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > /dev/null 2>&1 &
  pid=$!
  wait_for_line "$user/log.txt" "Generating world..." 30 || { cat "$user/log.txt" 2>/dev/null; fail "no frame loop"; }
}

# The window must show drawn frames: a window that GL no longer reaches stays all white or all
# black, while every screen of the game has some colour.
expect_drawn() {
  sleep 1
  import -window "$2" "$home/shot.png" || fail "no screenshot"
  mean=$(convert "$home/shot.png" -colorspace gray -format "%[fx:mean]" info:)
  awk -v m="$mean" 'BEGIN { exit !(m > 0.03 && m < 0.97) }' || fail "$1: the window looks blank (mean $mean)"
}

setting() { grep -o "\[\"$1\"\] = -\?[0-9]*" "$user/settings.lua" | grep -o -- '-\?[0-9]*$'; }

# 1. Fullscreen, shader path.
start_with_settings '["fullscreen"] = 1, ["stretched"] = 0, ["force_opengl_1"] = 0, ["windowpos_x"] = 0,'
win=$(wait_for_window) || fail "no window"
grep -qxF "Using Opengl 2.0 rendering path" "$user/log.txt" || fail "not on the shader path"
[ "$(grep -cxF "Shader program created." "$user/log.txt")" = 5 ] || fail "expected five shader programs"
screen=$(xdpyinfo 2>/dev/null | grep -o 'dimensions: *[0-9]*x[0-9]*' | grep -o '[0-9]*x[0-9]*')
sw=${screen%x*}; sh=${screen#*x}
geometry=$(xdotool getwindowgeometry "$win")
echo "$geometry" | grep -q "Geometry: ${sw}x$((sh + 1))" || fail "fullscreen is not one line taller than the display: $geometry"
echo "$geometry" | grep -q "Position: 0,0" || fail "fullscreen window not at the display's corner: $geometry"
expect_drawn "fullscreen" "$win"
close_game
wait_exit $pid 20
[ "$EXIT_CODE" = 0 ] || fail "exit code after closing the window: $EXIT_CODE"
[ "$(setting fullscreen_id)" = 0 ] || fail "fullscreen_id not stored"
[ "$(setting fullscreen)" = 1 ] || fail "fullscreen setting lost"

# 2. Ordinary window, stretched, fixed-function path, saved place far off the display: centred
# and stored.
start_with_settings '["fullscreen"] = 0, ["stretched"] = 1, ["force_opengl_1"] = 1, ["windowpos_x"] = 5000, ["windowpos_y"] = 4000,'
win=$(wait_for_window) || fail "no window"
grep -qxF "Using Opengl 1.0 rendering path" "$user/log.txt" || fail "not on the fixed-function path"
grep -qF "Loading shader" "$user/log.txt" && fail "shaders loaded on the fixed-function path"
geometry=$(xdotool getwindowgeometry "$win")
echo "$geometry" | grep -q "Geometry: 1280x720" || fail "window is not 1280x720: $geometry"
cx=$(( (sw - 1280) / 2 )); cy=$(( (sh - 720) / 2 ))
echo "$geometry" | grep -q "Position: $cx,$cy" || fail "window not centred on the display: $geometry"
expect_drawn "ordinary window" "$win"
close_game
wait_exit $pid 20
[ "$EXIT_CODE" = 0 ] || fail "exit code after closing the window: $EXIT_CODE"
[ "$(setting windowpos_x)" = "$cx" ] || fail "windowpos_x not the centred place: $(setting windowpos_x)"
[ "$(setting windowpos_y)" = "$cy" ] || fail "windowpos_y not the centred place: $(setting windowpos_y)"
echo "PASS"

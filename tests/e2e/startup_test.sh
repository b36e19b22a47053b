#!/usr/bin/env bash
# Starts the real program with a fresh HOME: user folder, probe file, logs in order, argument
# warnings, a 1280 x 720 window titled "Vornholt", Escape opening the options, and a clean exit on a window
# close and on SIGTERM.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"

HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt bogus disable_hw_cursor force_alsa_audio Extra > "$home/stdout.txt" 2>&1 &
pid=$!
wait_for_line "$user/log.txt" "Running Game!" 30 || { cat "$user/log.txt" 2>/dev/null; fail "no 'Running Game!' in log.txt"; }
win=$(wait_for_window) || fail "no window titled Vornholt"

[ -f "$user/io_test.txt" ] || fail "io_test.txt missing"
[ ! -s "$user/io_test.txt" ] || fail "io_test.txt not empty"
[ -f "$user/error.txt" ] || fail "error.txt missing"

# The start-up lines, in order.
expected=("Invalid argument: bogus" "Invalid argument: Extra" "Initializing Thai line breaker..." "Initializing SDL..."
  "Initializing Video" "Creating Window..." "Creating OpenGL Context..." "Video Initialized"
  "Initializing Lua Environment" "Lua Initialized" "Setting language" "Initializing resource control"
  "Setting SDL icon" "Preparing resource loader" "Rendering loading bar frame" "Initializing texts"
  "Starting audio library..." "Retrieving resources..." "Mouse initialization..." "Loading map data..."
  "Initializing ImGui..." "Running Game!")
last=0
for line in "${expected[@]}"; do
  n=$(grep -nxF -- "$line" "$user/log.txt" | head -n1 | cut -d: -f1)
  [ -n "$n" ] || fail "log line missing: $line"
  [ "$n" -gt "$last" ] || fail "log line out of order: $line"
  last=$n
done
[ "$(grep -c '^Invalid argument: ' "$user/log.txt")" = 2 ] || fail "expected exactly two invalid-argument lines"
grep -q "Checking user folder" "$home/stdout.txt" || fail "user-folder check not logged before redirection"

geometry=$(xdotool getwindowgeometry "$win")
echo "$geometry" | grep -q "Geometry: 1280x720" || fail "window is not 1280x720: $geometry"

# The frame loop runs: the first frame creates the game.
wait_for_line "$user/log.txt" "Generating world..." 10 || fail "the frame loop never created the game"

# Real input: Escape on the title opens the options, a second Escape closes them, and the window's
# close button quits.
xdotool key --window "$win" Escape
wait_for_line "$user/log.txt" "Options: opened" 10 || fail "Escape did not open the options"
xdotool key --window "$win" Escape
wait_for_line "$user/log.txt" "Options: closed, settings saved" 10 || fail "Escape did not close the options"
close_game
wait_exit $pid 20
[ "$EXIT_CODE" = 0 ] || fail "exit code after closing the window: $EXIT_CODE"

# A second start with SIGTERM (the old log must not answer for the new run).
rm -f "$user/log.txt"
HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > /dev/null 2>&1 &
pid=$!
wait_for_line "$user/log.txt" "Generating world..." 30 || fail "second start did not reach the frame loop"
kill -TERM $pid
wait_exit $pid 20
[ "$EXIT_CODE" = 0 ] || fail "exit code after SIGTERM: $EXIT_CODE"
# A third start, closed through the window (as a window manager's close button does).
rm -f "$user/log.txt"
HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > /dev/null 2>&1 &
pid=$!
wait_for_line "$user/log.txt" "Generating world..." 30 || fail "third start did not reach the frame loop"
win=$(wait_for_window) || fail "no window on the third start"
"${VORNHOLT_TEST_TOOLS:?}/close_window" "$win" || fail "could not ask the window to close"
wait_exit $pid 20
[ "$EXIT_CODE" = 0 ] || fail "exit code after a window close: $EXIT_CODE"
echo "PASS"

#!/usr/bin/env bash
# The developer console driven with real key events: the back-quote key opens it, typed lines
# are answered by their owners or with "Command unrecognized", the history brings a line back,
# a command changes the window, and keys stay with the console until it is closed again. The answers
# are read from the console's lines in log.txt, and their text is seen on screen.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
# A chosen profile, so that the first start's profile selector does not stand under the console.
mkdir -p "$user/profile_Dev"
printf 'Settings = { ["last_profile"] = "Dev", }\n' > "$user/settings.lua"
printf 'Profile = { ["version"] = 1, ["visible_name"] = "Dev", }\n' > "$user/profile_Dev/profile.lua"

HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/stdout.txt" 2>&1 &
pid=$!
wait_for_line "$log" "Generating world..." 30 || { cat "$log" 2>/dev/null; fail "the frame loop never started"; }
win=$(wait_for_window) || fail "no window titled Vornholt"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true

# Bright (text) pixels in the console's part of the screen.
bright_pixels() {
  import -window "$win" "$home/console.png" 2>/dev/null || { echo 0; return; }
  convert "$home/console.png" -crop 1280x300+0+0 -colorspace gray -threshold 70% -format "%[fx:int(mean*w*h)]" info:
}

type_line() {
  xdotool type --window "$win" --delay 20 -- "$1"
  xdotool key --window "$win" Return
}

# Nothing typed before the console is open reaches it.
xdotool type --window "$win" --delay 20 "nothing"
xdotool key --window "$win" grave
sleep 0.3
text_before=$(bright_pixels)

type_line "hidebarks"
wait_for_line "$log" "Console: Barks hidden!" 10 || { tail -n 30 "$log"; fail "hidebarks was not answered"; }
grep -qxF "Console: hidebarks" "$log" || fail "the entered line was not echoed exactly (back-quote or earlier typing leaked in)"

type_line "frobnicate now"
wait_for_line "$log" "Console: Command unrecognized" 10 || fail "an unclaimed line was not answered"
sleep 0.3
text_after=$(bright_pixels)
echo "console text pixels: $text_before -> $text_after"
[ "$text_after" -gt $((text_before + 100)) ] || fail "the answers are not drawn in the console ($text_before -> $text_after bright pixels)"

type_line "setting"
wait_for_line "$log" "Console: not enough arguments" 10 || fail "setting without words was not refused"

# History: Up brings back "setting", completed into a full command.
xdotool key --window "$win" Up
type_line " e2e_value 42"
wait_for_line "$log" "Console: Setting e2e_value set to 42" 10 || fail "history line was not completed and run"

# A command with a visible effect: the window takes the new size.
type_line "resolution 1100 760"
ok=0
for _ in $(seq 1 50); do
  if xdotool getwindowgeometry "$win" | grep -q "Geometry: 1100x760"; then ok=1; break; fi
  sleep 0.1
done
[ $ok = 1 ] || fail "window not resized by the console: $(xdotool getwindowgeometry "$win")"

# While the console is open, keys stay with it: Escape does not reach the game.
type_line "popups"
wait_for_line "$log" "Console: Disabled popups" 10 || fail "popups was not answered"
xdotool key --window "$win" Escape
sleep 0.5
kill -0 $pid 2>/dev/null || fail "the program ended on Escape while the console was open"
grep -qF "Options: opened" "$log" && fail "Escape reached the game while the console was open"

# The back-quote key closes it again; then Escape reaches the game, whose title opens the options.
xdotool key --window "$win" grave
sleep 0.3
xdotool key --window "$win" Escape
wait_for_line "$log" "Options: opened" 10 || fail "the game did not get Escape after the console closed"
close_game
wait_exit $pid 20
[ "$EXIT_CODE" = 0 ] || fail "the game did not end cleanly (exit code: $EXIT_CODE)"
grep -q "Command unrecognized" "$log" && [ "$(grep -c 'Command unrecognized' "$log")" = 1 ] || fail "unexpected extra unrecognized answers"
echo "PASS"

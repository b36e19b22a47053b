#!/usr/bin/env bash
# The confirmation box in the real program: the sample script's question (AskSampleQuestion, run
# from the developer console's script mode) opens the game's confirmation box, a real mouse click
# on its Yes button answers it, and a click beside the window answers No; the game logs both. The
# drawn pointer lights the hovered button; with large text the button stays where it takes a click.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
mkdir -p "$user"
# Script mode of the console is a developer feature behind the "debug" setting.
printf 'Settings = {\n["debug"] = 1, \n}\n' > "$user/settings.lua"

HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/stdout.txt" 2>&1 &
pid=$!
wait_for_line "$log" "Generating world..." 30 || { cat "$log" 2>/dev/null; fail "the frame loop never started"; }
win=$(wait_for_window) || fail "no window titled Vornholt"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 0.5

# The sample's question box, asked through the console's script mode.
ask_sample_question() {
  xdotool key --window "$win" grave
  sleep 0.3
  xdotool key --window "$win" Tab
  xdotool type --window "$win" --delay 20 -- "AskSampleQuestion()"
  xdotool key --window "$win" Return
  sleep 0.3
  xdotool key --window "$win" Tab
  xdotool key --window "$win" grave
  sleep 0.3
}

# Window pixels of a point of the 1280 x 720 virtual screen.
geometry=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
read -r ww wh <<< "$geometry"
[ -n "${ww:-}" ] || fail "no window geometry"
to_window() {
  # The virtual screen is 720 lines high and only ever scaled down.
  awk -v x="$1" -v y="$2" -v w="$ww" -v h="$wh" 'BEGIN {
    s = (h < 720) ? h / 720 : 1; printf "%d %d\n", x * s, y * s }'
}

# A click at a point of the virtual screen: the pointer comes to rest over it (moved onto it twice,
# a pixel apart, so that the window under it sees it move there), then the button.
click_times="0.2 0.1 0.3" click_nudge=1
click_at() {
  read -r px py <<< "$(to_window "$1" "$2")"
  hold_click "$px" "$py"
}

ask_sample_question
wait_for_line "$log" "Confirmation box: asking Sample_Question" 10 || { tail -n 30 "$log"; fail "the script did not open the box"; }
sleep 0.5
import -window "$win" "$home/confirm.png" 2>/dev/null && cp "$home/confirm.png" "$game_dir/../confirm_box_e2e.png" 2>/dev/null

# The window is centred; the Yes button stands left of the centre, 25 from it and 120 wide, on the
# button row near the window's bottom (the sample layout gives a window 430 wide).
vw=$(awk -v w="$ww" -v h="$wh" 'BEGIN { s = (h < 720) ? h / 720 : 1; printf "%d\n", w / s }')
vh=$(awk -v h="$wh" 'BEGIN { s = (h < 720) ? h / 720 : 1; printf "%d\n", h / s }')
cx=$((vw / 2))
cy=$((vh / 2))
click_at $((cx - 85)) $((cy + 50))
wait_for_line "$log" "Confirmation box: Sample_Question answered yes" 10 || { tail -n 30 "$log"; fail "the click on Yes did not answer the box"; }

ask_sample_question
wait_for_line "$log" "Confirmation box: asking Sample_Question" 10 || fail "the second question did not open"
[ "$(grep -c 'Confirmation box: asking Sample_Question' "$log")" -ge 2 ] || { sleep 1; [ "$(grep -c 'Confirmation box: asking Sample_Question' "$log")" -ge 2 ] || fail "the second question did not open"; }
sleep 0.5
click_at 40 40
wait_for_line "$log" "Confirmation box: Sample_Question answered no" 10 || { tail -n 30 "$log"; fail "a click beside the window did not answer No"; }

# With the box closed, Escape reaches the game again: the title opens the options.
xdotool key --window "$win" Escape
wait_for_line "$log" "Options: opened" 10 || fail "Escape did not reach the game after the box closed"
close_game
wait_exit "$pid" 20
[ "$EXIT_CODE" = 0 ] || fail "the game did not quit cleanly after the box closed (exit $EXIT_CODE)"

# With "disable_hw_cursor" the game draws the pointer itself: over the Yes button the drawn
# pointer stands at the mouse and the button's border is lit.
rm -f "$log"
HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt disable_hw_cursor > "$home/stdout2.txt" 2>&1 &
pid=$!
wait_for_line "$log" "Generating world..." 30 || fail "the second run never started"
win=$(wait_for_window) || fail "no window in the second run"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 0.5
ask_sample_question
wait_for_line "$log" "Confirmation box: asking Sample_Question" 10 || fail "the script did not open the box in the second run"
read -r px py <<< "$(to_window $((cx - 85)) $((cy + 50)))"
xdotool mousemove --window "$win" "$px" "$py"
sleep 0.2
xdotool mousemove --window "$win" $((px + 1)) "$py"
sleep 0.6
import -window "$win" "$home/hover.png" || fail "no screenshot"
cp "$home/hover.png" "$game_dir/../confirm_box_hover_e2e.png" 2>/dev/null
near() {  # near "r,g,b" r g b
  awk -F, -v r="$2" -v g="$3" -v b="$4" '{ d = ($1-r)^2 + ($2-g)^2 + ($3-b)^2; exit !(d < 300) }' <<< "$1"
}
read -r bx by <<< "$(to_window $((cx - 145)) $((cy + 50)))"
near "$(pixel "$home/hover.png" "$bx" "$by")" 217 235 200 || fail "the hovered Yes button's border is not lit: $(pixel "$home/hover.png" "$bx" "$by")"
near "$(pixel "$home/hover.png" $((px + 1 + 3)) $((py + 8)))" 240 240 240 || fail "no drawn pointer at the mouse: $(pixel "$home/hover.png" $((px + 4)) $((py + 8)))"
xdotool click --window "$win" 1
wait_for_line "$log" "Confirmation box: Sample_Question answered yes" 10 || fail "the click on Yes did not answer in the second run"
close_game
wait_exit "$pid" 20
[ "$EXIT_CODE" = 0 ] || fail "the second run did not quit cleanly (exit $EXIT_CODE)"

# With large text the question line wraps: the window grows so that the Yes button, where the box
# says it put it, still takes the click (a line over it would leave the button unreadable).
rm -f "$log"
printf 'Settings = {\n["debug"] = 1, ["large_font"] = 1, \n}\n' > "$user/settings.lua"
HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/stdout3.txt" 2>&1 &
pid=$!
wait_for_line "$log" "Generating world..." 30 || fail "the large-text run never started"
win=$(wait_for_window) || fail "no window in the large-text run"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 0.5
ask_sample_question
wait_for_line "$log" "Confirm box: yes at" 10 || fail "the script did not open the box with large text"
sleep 0.5
import -window "$win" "$home/large.png" && cp "$home/large.png" "$game_dir/../confirm_box_large_e2e.png" 2>/dev/null
read -r yx yy yw yh <<< "$(sed -n 's/.*Confirm box: yes at \([0-9-]*\) \([0-9-]*\) \([0-9]*\) \([0-9]*\).*/\1 \2 \3 \4/p' "$log" | tail -n 1)"
[ -n "${yh:-}" ] || fail "no place logged for the Yes button"
click_at $((yx + yw / 2)) $((yy + yh / 2))
wait_for_line "$log" "Confirmation box: Sample_Question answered yes" 10 || fail "the click on Yes did not answer with large text"
close_game
wait_exit "$pid" 20
[ "$EXIT_CODE" = 0 ] || fail "the large-text run did not quit cleanly (exit $EXIT_CODE)"
echo "confirm box: ok"

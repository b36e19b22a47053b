#!/usr/bin/env bash
# The scripts' overlay hook: the sample draws no overlay; a mod's drawCall plate shows at its
# screen pixels; a script error raised in drawCall is shown on screen and logged, the program keeps
# running, and a key release clears the error screen.
set -u
. "$(dirname "$0")/lib.sh"
e2e_ensure_display "$@"
game_dir="$1"

work=$(mktemp -d)
trap 'kill $pid 2>/dev/null; rm -rf "$work"' EXIT
home="$work/home"
mkdir -p "$home"
user="$home/Documents/My Games/Vornholt"

# The colour of one window pixel, as "r,g,b".
window_pixel() {
  import -window "$1" "$work/shot.png" 2>/dev/null || return 1
  pixel "$work/shot.png" "$2" "$3"
}

# Waits until a pixel has a colour.
wait_pixel() {
  local win="$1" x="$2" y="$3" want="$4" i=0 got=""
  while [ $i -lt 50 ]; do
    got=$(window_pixel "$win" "$x" "$y")
    [ "$got" = "$want" ] && return 0
    sleep 0.2; i=$((i + 1))
  done
  echo "pixel ($x, $y) is $got, expected $want" >&2
  return 1
}

# 1. The sample draws nothing over the title: no plate at the bottom centre.
cd "$game_dir" || fail "no game folder"
HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > /dev/null 2>&1 &
pid=$!
wait_for_line "$user/log.txt" "Generating world..." 30 || fail "the game did not start"
win=$(wait_for_window) || fail "no window"
sleep 1
[ "$(window_pixel "$win" 590 694)" != "255,170,40" ] || fail "the sample draws an overlay over the title"
kill -TERM $pid
wait_exit $pid 20
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"

# 2. A mod's overlay, in a copy of the installation: a plate at its screen pixels.
cp -r "$game_dir" "$work/game"
cp "$work/game/scripts/global.lua" "$work/global.lua"
cat >> "$work/game/scripts/global.lua" <<'LUA'
function drawCall()
	local x, y = math.floor(ScreenSizeX() / 2) - 64, ScreenSizeY() - 40
	DrawRect(x + 8, y + 8, 112, 16, GL_Color(255, 170, 40, 1))
	DrawRectOutline(x, y, 128, 32, 2, GL_Color(235, 235, 240, 1), COLOR_NONE)
end
LUA
cd "$work/game" || fail "no copied game folder"
HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > /dev/null 2>&1 &
pid=$!
wait_for_line "$user/log.txt" "Generating world..." 30 || fail "the game did not start"
win=$(wait_for_window) || fail "no window"
# The plate stands at the bottom centre of the 1280 x 720 screen: its frame at (576, 680), 128 x 32.
wait_pixel "$win" 590 694 "255,170,40" || fail "the filled rectangle of drawCall is not drawn"
wait_pixel "$win" 577 694 "235,235,240" || fail "the outline of drawCall is not drawn"
# Inside the frame, above the fill, shows neither the fill nor the outline: the title behind it.
inside=$(window_pixel "$win" 640 684)
[ "$inside" != "255,170,40" ] && [ "$inside" != "235,235,240" ] || fail "the outline is not hollow ($inside)"
kill -TERM $pid
wait_exit $pid 20
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"

# 3. A drawCall that fails once.
cp "$work/global.lua" "$work/game/scripts/global.lua"
cat >> "$work/game/scripts/global.lua" <<'LUA'
local failedOnce = false
function drawCall()
	if not failedOnce then
		failedOnce = true
		error("overlay failed on purpose")
	end
end
LUA
cd "$work/game" || fail "no copied game folder"
HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > /dev/null 2>&1 &
pid=$!
wait_for_line "$user/log.txt" "Something went wrong in <typename A> function drawCall" 30 || fail "the script error is not logged"
grep -q "global.lua:[0-9]*: overlay failed on purpose" "$user/log.txt" || fail "the log does not name the failing script line"
win=$(wait_for_window) || fail "no window"
backdrop=$(window_pixel "$win" 5 5)
[ "$backdrop" = "0,0,0" ] || fail "the error screen does not replace the game (pixel $backdrop)"
import -window "$win" "$work/error.png"
white=$(convert "$work/error.png" -crop 400x200+440+260 -fill black +opaque white -fill white -opaque white \
  -format "%[fx:int(mean*w*h)]" info:)
[ "$white" -gt 20 ] || fail "no error text on screen ($white white pixels)"
kill -0 $pid 2>/dev/null || fail "the program ended on a script error"
sleep 1
[ "$(window_pixel "$win" 5 5)" = "0,0,0" ] || fail "the error screen went away without a key"

xdotool key --window "$win" a
i=0
while [ "$(window_pixel "$win" 5 5)" = "0,0,0" ] && [ $i -lt 50 ]; do sleep 0.2; i=$((i + 1)); done
[ "$(window_pixel "$win" 5 5)" != "0,0,0" ] || fail "a key release did not clear the error screen"
kill -0 $pid 2>/dev/null || fail "the program ended after the error"
kill -TERM $pid
wait_exit $pid 20
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
echo PASS

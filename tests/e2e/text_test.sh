#!/usr/bin/env bash
# Fonts and languages in the real program: a language chosen in "settings.lua" loads every size
# of its script's bitmap fonts from the archive at start-up (the other scripts only their sizes
# 12 and 16), and a language switch from the console loads the new script's fonts. A screenshot
# with the console open is left in the build folder ("e2e_text_console.png").
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
mkdir -p "$user"
printf 'Settings = {\n\tlanguage = 17,\n}\n' > "$user/settings.lua"

HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/stdout.txt" 2>&1 &
pid=$!
wait_for_line "$log" "Generating world..." 30 || { cat "$log" 2>/dev/null; fail "the frame loop never started"; }
win=$(wait_for_window) || fail "no window titled Vornholt"

grep -qF "Loading font fonts/ar/NotoSans_24.font (Scale: 1.0x)" "$log" || fail "Arabic size 24 not loaded"
grep -qF "Loading font fonts/ar/NotoSans_Warning.font (Scale: 1.0x)" "$log" || fail "Arabic Warning slot not loaded"
grep -qF "Loading font fonts/jp/NotoSans_12.font (Scale: 1.0x)" "$log" || fail "Japanese size 12 not loaded"
! grep -qF "fonts/jp/NotoSans_24.font" "$log" || fail "Japanese size 24 loaded for an Arabic game"
grep -qF "Loading font fonts/PellFont12.ttf (Scale: 1.0x)" "$log" || fail "Latin fonts not loaded"
! grep -q "Error parsing csv\|FT_New_Face failed\|Error loading texture" "$log" || fail "text or font errors at start-up"

xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key --window "$win" grave
sleep 0.3
xdotool type --window "$win" --delay 20 -- "set language japanese"
xdotool key --window "$win" Return
wait_for_line "$log" "Loading font fonts/jp/NotoSans_24.font (Scale: 1.0x)" 10 || { tail -n 20 "$log"; fail "switching to Japanese loaded no Japanese fonts"; }
# The report follows the language's last font, a moment after its size 24.
i=0
while [ "$(grep -c '^Fonts memory usage: ' "$log")" -lt 2 ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ "$(grep -c '^Fonts memory usage: ' "$log")" -ge 2 ] || fail "the language switch did not report the font memory"

sleep 0.5
import -window "$win" "$game_dir/../e2e_text_console.png" 2>/dev/null || true
xdotool key --window "$win" grave
close_game
wait_exit $pid 20
[ "$EXIT_CODE" = 0 ] || fail "exit code after closing the window: $EXIT_CODE"
echo "PASS"

#!/usr/bin/env bash
# The sound module in the real program: the sample banks load from the installation folder with
# no runtime error, and the mute key mutes, is saved in "settings.lua" and is applied again on
# the next start.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
settings="$user/settings.lua"

HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > /dev/null 2>&1 &
pid=$!
wait_for_line "$user/log.txt" "Generating world..." 30 || { cat "$user/log.txt" 2>/dev/null; fail "no frame loop"; }
win=$(wait_for_window) || fail "no window titled Vornholt"
log="$user/log.txt"
grep -qxF "Compiled FMOD version 1.16.18." "$log" || fail "compiled version not logged"
grep -qxF "Linked FMOD version 1.16.18." "$log" || fail "linked version not logged"
grep -qF "FMOD error" "$log" && fail "runtime error at start-up: $(grep -F 'FMOD error' "$log")"
grep -qF "Cannot find looped event" "$log" && fail "the menu music is missing from the banks"

# The mute key, then closing the window quits and saves the settings.
xdotool key --window "$win" m
sleep 0.5
close_game
wait_exit $pid 20
[ "$EXIT_CODE" = 0 ] || fail "exit code after closing the window: $EXIT_CODE"
grep -qF '["mute"] = 1, ' "$settings" || fail "mute not saved: $(cat "$settings")"
grep -qF '["sound_volume"] = 1000, ' "$settings" || fail "sound volume not saved with its default"
grep -qF '["music_volume"] = 1000, ' "$settings" || fail "music volume not saved with its default"

# The next start applies the saved mute; the key unmutes again.
rm -f "$log"
HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > /dev/null 2>&1 &
pid=$!
wait_for_line "$log" "Generating world..." 30 || fail "second start did not reach the frame loop"
win=$(wait_for_window) || fail "no window on the second start"
xdotool key --window "$win" m
sleep 0.5
kill -TERM $pid
wait_exit $pid 20
[ "$EXIT_CODE" = 0 ] || fail "exit code after SIGTERM: $EXIT_CODE"
grep -qF '["mute"] = 0, ' "$settings" || fail "unmute not saved: $(cat "$settings")"
echo "PASS"

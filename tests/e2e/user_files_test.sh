#!/usr/bin/env bash
# The user files through a whole run: a damaged "settings.lua" is replaced by its backup when the
# program starts, the preferences it held survive, and quitting writes a fresh "settings.lua"
# (through the background writer) without losing the good backup; a second start reads it back.
set -u
. "$(dirname "$0")/lib.sh"
e2e_ensure_display "$@"
game_dir="$1"
cd "$game_dir" || fail "no game folder $game_dir"

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
user="$home/Documents/My Games/Vornholt"
mkdir -p "$user/profile_deep/a/b"

printf 'Settings = { ["speed"] = 321, ["mutations"] = {4, 9, }, ["hotkeys"] = {110, }, ["last_profile"] = "p \\"q\\"", }\n' \
  > "$user/settings.lua.backup"
printf 'Settings = { ["speed"] = ' > "$user/settings.lua"
printf 'Profile = true\n' > "$user/profile_deep/a/b/profile.lua"

HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/stdout.txt" 2>&1 &
pid=$!
win=$(wait_for_window) || fail "no window titled Vornholt"
wait_for_line "$user/log.txt" "Generating world..." 30 || fail "the frame loop never created the game"
grep -qF "Save game cache: File $user/settings.lua failed its check. Using its backup." "$home/stdout.txt" \
  || fail "the damaged settings file was not replaced by its backup"
grep -qF "Save game cache: Max folder depth reached. Ignoring folder $user/profile_deep/a/b" "$home/stdout.txt" \
  || fail "the depth limit was not applied"

xdotool key --window "$win" Escape
wait_exit $pid 20
[ "$EXIT_CODE" = 0 ] || fail "exit code after Escape: $EXIT_CODE"

settings="$user/settings.lua"
grep -qF '["speed"] = 321, ' "$settings" || fail "speed lost: $(cat "$settings")"
grep -qF '["mutations"] = {4, 9, },' "$settings" || fail "mutations lost"
grep -qF '["hotkeys"] = {110, ' "$settings" || fail "key binding lost"
grep -qF '["last_profile"] = "p \"q\"", }' "$settings" || fail "last profile lost"
grep -qF '["io_failed"] = 0, ' "$settings" || fail "io_failed not saved"
grep -qF 'Save game cache: Saving physical file' "$user/log.txt" || fail "the writer did not log its write"
# The good backup stays: the broken file was not moved over it.
grep -qF '["speed"] = 321' "$user/settings.lua.backup" || fail "the good backup was replaced"
[ ! -e "$user/settings.lua.tmp" ] || fail "temporary file left behind"

# A second start reads the new file as it is (no backup needed) and ends by SIGTERM, which
# must still save.
rm -f "$user/log.txt"
HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/stdout2.txt" 2>&1 &
pid=$!
wait_for_line "$user/log.txt" "Generating world..." 30 || fail "second start did not reach the frame loop"
grep -qF "failed its check" "$home/stdout2.txt" && fail "the saved settings file did not pass its check"
kill -TERM $pid
wait_exit $pid 20
[ "$EXIT_CODE" = 0 ] || fail "exit code after SIGTERM: $EXIT_CODE"
grep -qF '["speed"] = 321, ' "$settings" || fail "speed lost on the second run"
grep -qF '["speed"] = 321, ' "$user/settings.lua.backup" || fail "the previous file did not become the backup"
echo "PASS"

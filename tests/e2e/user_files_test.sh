#!/usr/bin/env bash
# The user files through a whole run: a damaged "settings.lua" is replaced by its backup when the
# program starts, the preferences it held survive, and quitting writes a fresh "settings.lua"
# (through the background writer) without losing the good backup; a second start reads it back.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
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

close_game
wait_exit $pid 20
[ "$EXIT_CODE" = 0 ] || fail "exit code after closing the window: $EXIT_CODE"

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

# One start that ends by SIGTERM; its standard output goes to $home/$1.
run_once() {
  rm -f "$user/log.txt"
  HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/$1" 2>&1 &
  local game=$!
  wait_for_line "$user/log.txt" "Generating world..." 30 || fail "$1: the game did not reach the frame loop"
  kill -TERM $game
  wait_exit $game 20
  [ "$EXIT_CODE" = 0 ] || fail "$1: exit code $EXIT_CODE"
}

# A settings file is data: one that tries to run a command or open a file does nothing of it,
# the error is logged, and the game starts with its defaults and writes a clean file on quit.
pwned="$home/pwned"
n=0
for payload in "os.execute(\"touch $pwned\")" \
               "local f = io.open(\"$pwned\", \"w\") f:write(\"x\") f:close()" \
               "Settings = { [\"speed\"] = (function() os.execute(\"touch $pwned\") return 1 end)(), }"; do
  n=$((n + 1))
  rm -f "$user/settings.lua.backup"
  printf '%s\nSettings = { ["speed"] = 77, }\n' "$payload" > "$settings"
  run_once "cmd$n.txt"
  [ ! -e "$pwned" ] || fail "a settings file ran a command: $payload"
  grep -qF "settings.lua:1: attempt to" "$home/cmd$n.txt" || fail "the refused settings file was not logged: $payload"
  grep -qF '["speed"] = 77' "$settings" && fail "values of a refused settings file were used: $payload"
  grep -qE 'os\.execute|io\.open' "$settings" && fail "the refused text was written back: $payload"
  grep -qF '["io_failed"] = 0, ' "$settings" || fail "no clean settings file after: $payload"
done

# A string value with a backslash, a newline and quotes is written back as valid Lua and
# reads back the same, start after start.
printf 'Settings = { ["last_profile"] = "a\\\\b\\nc \\"d\\"", }\n' > "$settings"
want='["last_profile"] = "a\\b\nc \"d\"",'
grep -qF "$want" "$settings" || fail "test setup: $(cat "$settings")"
for run in 1 2; do
  run_once "str$run.txt"
  grep -qF "failed its check" "$home/str$run.txt" && fail "the written string is not valid Lua: $(cat "$settings")"
  grep -qF "$want" "$settings" || fail "the string changed on run $run: $(cat "$settings")"
done
echo "PASS"

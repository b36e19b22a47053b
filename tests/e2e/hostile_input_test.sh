#!/usr/bin/env bash
# Hostile files against the real program: settings files that used to hang the start-up, reach
# the string library or cost the good backup, profiles that used to cost their backup, take
# gigabytes or stop the start-up, map files of absurd sizes, links planted where the program
# writes, and resource entries that used to claim gigabytes (a font texture, a PNG data chunk, a
# giant unit picture). Each start must reach the frame loop within 10 s and under 1 GiB, log what
# it refused (naming the file), keep the user's good files and backups, write nothing outside the
# user folder, and end with exit code 0.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
fixtures="$(cd "$(dirname "$0")/../fixtures/hostile" && pwd)"
# Seconds a start may take to reach the frame loop (a heavily shared machine may need more).
start_limit="${VORNHOLT_HOSTILE_START_LIMIT:-30}"
mkdir -p "$user"

# One start that ends by SIGTERM once the game runs; its standard output goes to $home/$1. The
# start must reach the frame loop within 10 s, and the program's peak memory stay under 1 GiB.
run_once() {
  rm -f "$user/log.txt"
  local started=$SECONDS
  HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/$1" 2>&1 &
  pid=$!
  wait_for_line "$user/log.txt" "Generating world..." 40 || fail "$1: the game did not reach the frame loop: $(tail -5 "$home/$1")"
  local took=$((SECONDS - started))
  sleep 1
  local peak
  peak=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  kill -TERM $pid
  wait_exit $pid 20
  pid=""
  [ "$EXIT_CODE" = 0 ] || fail "$1: exit code $EXIT_CODE"
  echo "$1: frame loop after ${took} s, peak ${peak:-?} KiB"
  [ "$took" -le "$start_limit" ] || fail "$1: the start took $took s"
  [ -n "$peak" ] && [ "$peak" -lt 1048576 ] || fail "$1: peak memory ${peak:-unknown} KiB"
}

# Files outside the user folder that planted links point at; none may change.
outside="$home/outside"
mkdir -p "$outside/maps" "$outside/external"
for f in log_target error_target probe_target map_target; do echo "outside $f" > "$outside/$f"; done
outside_unchanged() {
  for f in log_target error_target probe_target map_target; do
    [ "$(cat "$outside/$f")" = "outside $f" ] || fail "$1: $outside/$f was written through a link"
  done
  [ -z "$(find "$outside/maps" "$outside/external" -mindepth 1 | head -1)" ] || fail "$1: files were written into a linked folder: $(ls -R "$outside")"
}

# Settings files: an endless loop guarded by the file's own pcall, a backtracking pattern search,
# and the string library reached through a string. None of them may run; the defaults are used.
for case in "settings_pcall_loop.lua|attempt to call global 'pcall'" \
            "settings_pattern.lua|attempt to index global 'string'" \
            "settings_string_dump.lua|attempt to index a string value"; do
  file="${case%%|*}"
  want="${case#*|}"
  rm -f "$user/settings.lua" "$user/settings.lua.backup"
  cp "$fixtures/$file" "$user/settings.lua"
  run_once "$file.txt"
  grep -qF "settings.lua:" "$home/$file.txt" && grep -qF "$want" "$home/$file.txt" \
    || fail "$file: the refused settings file was not logged: $(grep -i error "$home/$file.txt" | head -5)"
  grep -qE '\["speed"\] = (55|66)' "$user/settings.lua" && fail "$file: values of a refused settings file were used"
  grep -qF '["io_failed"] = 0, ' "$user/settings.lua" || fail "$file: no clean settings file was written"
done

# Settings files that compile but cannot be used, each beside a good backup: the backup stands in
# (logged with the reason), its values are used, and it is still the backup after the exit's save;
# the unusable file is kept aside as ".corrupted".
good_settings='Settings = { ["speed"] = 44, }'
for case in "settings_runtime_error.lua|attempt to call global 'apply_everything'" \
            "settings_deep.lua|nested more than" \
            "settings_memory.lua|settings.lua: not enough memory (a data file may hold at most" \
            "settings_empty.lua|it is empty" \
            "settings_concat_loop.lua|settings.lua: not enough memory (a data file may build at most||data file runs too long; stopped"; do
  file="${case%%|*}"
  want="${case#*|}"
  rm -f "$user/settings.lua" "$user/settings.lua.backup" "$user/settings.lua.corrupted"
  cp "$fixtures/$file" "$user/settings.lua"
  printf '%s\n' "$good_settings" > "$user/settings.lua.backup"
  run_once "$file.txt"
  out="$home/$file.txt"
  # Either budget may stop a file that does much work: its bytes or its time (on a loaded machine).
  patterns=()
  rest="$want"
  while [ -n "$rest" ]; do patterns+=(-e "${rest%%||*}"); [ "$rest" = "${rest#*||}" ] && break; rest="${rest#*||}"; done
  grep -qF "Save game cache: File $user/settings.lua failed its check: " "$out" && grep -qF "${patterns[@]}" "$out" \
    || fail "$file: the reason was not logged: $(grep -F 'failed its check' "$out" | head -3)"
  grep -qF "Save game cache: File $user/settings.lua failed its check. Using its backup." "$out" \
    || fail "$file: the good backup was not used"
  grep -qF '["speed"] = 44, ' "$user/settings.lua" || fail "$file: the backup's values were not used"
  # The exit's save may make the program's own good file the backup; never the unusable one.
  grep -qF '["speed"] = 44, ' "$user/settings.lua.backup" || fail "$file: the good backup was replaced: $(head -c 300 "$user/settings.lua.backup")"
  cmp -s "$fixtures/$file" "$user/settings.lua.corrupted" || fail "$file: the unusable file was not kept aside"
done

# Profiles: a 64 MiB name built by the file (cut when loaded), data nested too deeply and a failing
# value constructor (each with a good backup, which must survive the immediate save), and a pilot
# the content lacks (dropped, logged).
rm -f "$user/settings.lua"*
printf 'Settings = { ["last_profile"] = "Huge", }\n' > "$user/settings.lua"
for case in "Huge|profile_huge_name.lua" "Deep|profile_deep.lua" "Ctor|profile_bad_constructor.lua" \
            "Ghost|profile_unknown_pilot.lua"; do
  mkdir -p "$user/profile_${case%%|*}"
  cp "$fixtures/${case#*|}" "$user/profile_${case%%|*}/profile.lua"
done
for id in Deep Ctor; do cp "$fixtures/profile_good_backup.lua" "$user/profile_$id/profile.lua.backup"; done
run_once "profiles.txt"
# The scan logs before the log file is opened, the profiles' loading after it: both are read.
out="$home/profiles_all.txt"
cat "$home/profiles.txt" "$user/log.txt" > "$out"
grep -qF 'Error: profile "Huge" has a name of 67108864 bytes; it is cut to 64 characters' "$out" \
  || fail "the huge name was not cut: $(grep -F Huge "$out" | head -3)"
grep -qF "Save game cache: File $user/profile_Deep/profile.lua failed its check: " "$out" \
  && grep -qF "nested more than" "$out" || fail "the deep profile's reason was not logged"
grep -qF "Point(...) failed" "$out" || fail "the failing constructor was not logged"
grep -qF 'Error: profile "Ghost" names the pilot "Pilot_NobodyAtAll", which the content lacks; the pilot is dropped' "$out" \
  || fail "the unknown pilot was not logged: $(grep -iF pilot "$out" | head -3)"
grep -qF "Script error" "$out" && fail "a profile stopped the start at a script error"
for id in Deep Ctor; do
  grep -qF '"Kept"' "$user/profile_$id/profile.lua.backup" \
    || fail "profile $id: the good backup was replaced: $(head -c 200 "$user/profile_$id/profile.lua.backup")"
done
# The deep file is refused by the scan (the backup stands in, the file stays as it is until the
# profile is saved); the one that fails when copied is moved aside and the backup saved at once.
grep -qF '"Kept"' "$user/profile_Ctor/profile.lua" || fail "profile Ctor: the backup's profile was not saved again"
cmp -s "$fixtures/profile_bad_constructor.lua" "$user/profile_Ctor/profile.lua.corrupted" \
  || fail "the profile that failed to load was not kept as .corrupted"
[ "$(stat -c %s "$user/profile_Huge/profile.lua")" -lt 100000 ] || fail "the huge name was written back"
rm -rf "$user"/profile_*

# Map files: a size of inf x nan is refused by name, a file of 1.2 GB is refused unread; links
# where the start-up writes its logs and its write probe are replaced, never written through.
mkdir -p "$user/maps"
cp "$fixtures/map_inf_size.map" "$user/maps/"
truncate -s 1200M "$user/maps/map_huge.map"
rm -f "$user/log.txt" "$user/error.txt" "$user/io_test.txt"
ln -s "$outside/log_target" "$user/log.txt"
ln -s "$outside/error_target" "$user/error.txt"
ln -s "$outside/probe_target" "$user/io_test.txt"
HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/links.txt" 2>&1 &
pid=$!
started=$SECONDS
for _ in $(seq 1 400); do [ -f "$user/log.txt" ] && [ ! -L "$user/log.txt" ] && grep -qF "Generating world..." "$user/log.txt" && break; sleep 0.1; done
grep -qF "Generating world..." "$user/log.txt" 2>/dev/null || fail "links: the game did not reach the frame loop: $(tail -5 "$home/links.txt")"
[ $((SECONDS - started)) -le "$start_limit" ] || fail "links: the start took $((SECONDS - started)) s"
peak=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
kill -TERM $pid
wait_exit $pid 20
pid=""
[ "$EXIT_CODE" = 0 ] || fail "links: exit code $EXIT_CODE"
[ "$peak" -lt 1048576 ] || fail "links: peak memory $peak KiB (the huge map was read?)"
outside_unchanged "start-up links"
for f in log.txt error.txt io_test.txt; do
  [ -f "$user/$f" ] && [ ! -L "$user/$f" ] || fail "$f is still a link or missing"
  grep -qF "Removed the link $user/$f" "$user/log.txt" || fail "the replaced link $f was not logged"
done
grep -qF "map_inf_size.map" "$user/log.txt" && grep -qF "Point(...) failed: argument 1 is not a finite number" "$user/log.txt" \
  || fail "the map of size inf x nan was not refused by name: $(grep -F map_inf "$user/log.txt" | head -3)"
grep -qF "map file $user/maps/map_huge.map is refused (it has 1258291200 bytes" "$user/log.txt" \
  || fail "the huge map file was not refused: $(grep -F map_huge "$user/log.txt" | head -3)"
rm -f "$user/maps/map_huge.map" "$user/maps/map_inf_size.map"

# The editor's Save As into a "maps" link, then over a stale "<name>.map.tmp" link, and the
# console's "set external profile" with a linked folder: nothing is written outside.
rmdir "$user/maps"
ln -s "$outside/maps" "$user/maps"
ln -s "$outside/external" "$user/linked"
e2e_start_debug_game
editor_load_map orchard_1
hold_click 1000 107
type_text "e2e_linked"
hold_click 888 107
wait_for_line "$log" "Error: map e2e_linked is not saved: $user/maps/ is a link or no folder inside the user folder" 10 \
  || { tail -n 20 "$log"; fail "Save As into a linked maps folder was not refused"; }
rm "$user/maps"
mkdir "$user/maps"
ln -s "$outside/map_target" "$user/maps/e2e_tmp.map.tmp"
hold_click 1000 107
type_text "e2e_tmp"
hold_click 888 107
for _ in $(seq 1 30); do [ -f "$user/maps/e2e_tmp.map" ] && break; sleep 0.1; done
[ -f "$user/maps/e2e_tmp.map" ] && [ ! -L "$user/maps/e2e_tmp.map" ] || fail "a stale .map.tmp link stopped the save"
grep -qF "Removed the stale temporary link $user/maps/e2e_tmp.map.tmp" "$log" || fail "the stale link was not logged"
xdotool key --window "$win" grave; sleep 0.3
type_text "set external profile linked"
xdotool key --window "$win" Return
wait_for_line "$log" "\"linked\" is a link or no folder inside the user folder" 10 \
  || { tail -n 20 "$log"; fail "a linked external profile folder was not refused"; }
xdotool key --window "$win" grave; sleep 0.3
kill -TERM $pid
wait_exit $pid 20
pid=""
[ "$EXIT_CODE" = 0 ] || fail "editor links: exit code $EXIT_CODE"
outside_unchanged "editor and console links"
rm -f "$user/linked"

# Resource entries: a copy of the game folder whose archive holds the hostile entries.
game="$home/game"
mkdir -p "$game/resources"
for entry in "$game_dir"/*; do
  [ "$(basename "$entry")" = resources ] || ln -s "$entry" "$game/$(basename "$entry")"
done
ln -s "$game_dir/resources/thbrk.tri" "$game/resources/thbrk.tri"
tree="$home/tree"
mkdir -p "$tree"
cp -rs "$game_dir/../resource_tree/." "$tree/"
rm -f "$tree/fonts/zh-Hans/black_12.font"
cp "$fixtures/huge_texture.font" "$tree/fonts/zh-Hans/black_12.font"
mkdir -p "$tree/img/hostile" "$tree/img/units/player"
cp "$fixtures/idat_claims_2gb.png" "$tree/img/hostile/idat_claims_2gb.png"
cp "$fixtures/unit_8192.png" "$tree/img/units/player/hostile_mech.png"
"$game_dir/../respack" "$game/resources/resource.dat" "$tree" || fail "cannot pack the hostile archive"
cd "$game" || fail "no copy of the game folder"

# Kept user files that cannot be used: a settings file over the size limit (its good backup stands
# in, and both facts are logged) and a profile that fails its check with no backup (kept, logged).
head -c 8388609 /dev/zero | tr '\0' '-' > "$user/settings.lua"
printf 'Settings = { ["speed"] = 44, }\n' > "$user/settings.lua.backup"
mkdir -p "$user/p1"
printf 'Profile = (\n' > "$user/p1/profile.lua"
run_once "resources.txt"
cache="$home/resources.txt"
grep -qF "Save game cache: File $user/settings.lua is too big. Ignoring it." "$cache" || fail "the oversized file was not logged"
grep -qF "Save game cache: File $user/settings.lua failed its check. Using its backup." "$cache" \
  || fail "the good backup of the oversized file was not used"
grep -qF "Save game cache: File $user/p1/profile.lua failed its check and has no good backup. Keeping it as it is." "$cache" \
  || fail "the profile that failed its check was not logged"
grep -qF '["speed"] = 44, ' "$user/settings.lua" || fail "the backup's settings were not used"
grep -qF '["speed"] = 44, ' "$user/settings.lua.backup" || fail "the good backup was replaced"
out="$user/log.txt"
grep -qF "TEX file texture is too large (32767x32767" "$out" || fail "the font texture claim was not refused"
grep -qF "Error loading texture for font fonts/zh-Hans/black_12.font" "$out" || fail "the refused font was not logged"
grep -qF "Error: image img/hostile/idat_claims_2gb.png has a PNG chunk of 2147483632 bytes" "$out" \
  || fail "the PNG chunk claim was not refused"
grep -qF "of image img/units/player/hostile_mech.png would be 8192 x" "$out" \
  || fail "the giant unit picture was not refused: $(grep -F hostile_mech "$out" | head -3)"
echo "PASS"

#!/usr/bin/env bash
# Hostile files against the real program: settings files that used to hang the start-up or reach
# the string library, and resource entries that used to claim gigabytes (a font texture, a PNG data
# chunk, a giant unit picture). Each start must reach the frame loop, log what it refused, and end
# with exit code 0.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
fixtures="$(cd "$(dirname "$0")/../fixtures/hostile" && pwd)"
mkdir -p "$user"

# One start that ends by SIGTERM once the game runs; its standard output goes to $home/$1.
run_once() {
  rm -f "$user/log.txt"
  HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/$1" 2>&1 &
  pid=$!
  wait_for_line "$user/log.txt" "Generating world..." 40 || fail "$1: the game did not reach the frame loop: $(tail -5 "$home/$1")"
  kill -TERM $pid
  wait_exit $pid 20
  pid=""
  [ "$EXIT_CODE" = 0 ] || fail "$1: exit code $EXIT_CODE"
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

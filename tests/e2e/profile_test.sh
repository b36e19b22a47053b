#!/usr/bin/env bash
# Profiles through whole runs of the program: the last profile is chosen at start-up and read from
# its folder, a load that reaches an achievement writes the profile, the developer console's
# profile commands act on that profile, and quitting leaves "profile.lua" in the profile's folder.
# A "last_profile" that names no valid profile folder selects nothing and touches no other path.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"

mkdir -p "$user/profile_Mira" "$user/profile_Other"
printf 'Settings = { ["last_profile"] = "Mira", }\n' > "$user/settings.lua"
# An old profile (no version) with squad 2 unlocked and a name that needs escaping.
printf 'Profile = { ["visible_name"] = "Mira \\"Q\\" \\\\ ]]", ["squads"] = {true, false, true, }, ["pilots"] = {"Pilot_Welder", }, }\n' \
  > "$user/profile_Mira/profile.lua"
printf 'Profile = { ["visible_name"] = "Other", ["unlocked_island"] = 1, }\n' > "$user/profile_Other/profile.lua"
other_before=$(cat "$user/profile_Other/profile.lua")

HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/stdout.txt" 2>&1 &
pid=$!
wait_for_line "$log" "Generating world..." 30 || fail "the frame loop never started"
win=$(wait_for_window) || fail "no window titled Vornholt"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
grep -qF "Found profile: profile_Mira" "$log" || fail "the profile folder was not found"
grep -qF "Found profile: profile_Other" "$log" || fail "the second profile folder was not found"
grep -qF "Profile failed to load" "$log" && fail "a good profile took the corruption path"

xdotool key --window "$win" grave
sleep 0.3
xdotool type --window "$win" --delay 20 -- "unlock all"
xdotool key --window "$win" Return
sleep 1
xdotool type --window "$win" --delay 20 -- "tut_reset"
xdotool key --window "$win" Return
sleep 0.5
xdotool key --window "$win" grave
sleep 0.3
close_game
wait_exit $pid 20
[ "$EXIT_CODE" = 0 ] || fail "exit code after closing the window: $EXIT_CODE"

file="$user/profile_Mira/profile.lua"
[ -f "$file" ] || fail "no profile.lua in the profile folder"
head -c 30 "$file" | grep -qF 'Profile = {' || fail "not a profile file: $(head -c 200 "$file")"
grep -qF '["version"] = 1, ' "$file" || fail "the profile was not written by the program: $(cat "$file")"
grep -qF '["visible_name"] = "Mira \"Q\" \\ ]]", ' "$file" || fail "the name did not survive: $(grep visible_name "$file")"
grep -qF '["unlocked_island"] = 4, ' "$file" || fail "\"unlock all\" did not reach the profile"
grep -qF '["Global_Meta_Unlock"] = ' "$file" || fail "the load's achievement was not saved"
grep -qF '"Pilot_Tarrow", ' "$file" || fail "the pilots of \"unlock all\" are missing"
grep -qF '["squads"] = {true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, true, },' "$file" \
  || fail "the squads of \"unlock all\" are missing: $(grep squads "$file")"
[ "$(cat "$user/profile_Other/profile.lua")" = "$other_before" ] || fail "the other profile was changed"
grep -qF '["last_profile"] = "Mira"' "$user/settings.lua" || fail "the last profile was not kept"

# A hostile "last_profile": nothing is selected, nothing is written outside the user folder, and the
# setting is kept as text.
printf 'Settings = { ["last_profile"] = "../../../escape", }\n' > "$user/settings.lua"
rm -f "$log"
HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/stdout2.txt" 2>&1 &
pid=$!
wait_for_line "$log" "Generating world..." 30 || fail "second start did not reach the frame loop"
kill -TERM $pid
wait_exit $pid 20
[ "$EXIT_CODE" = 0 ] || fail "exit code after SIGTERM: $EXIT_CODE"
grep -qF 'Error: the last profile "../../../escape" was not found' "$log" || fail "the hostile last profile was not refused"
grep -qF 'Found profile: profile_Mira' "$log" || fail "the profiles were not scanned"
grep -qF '["last_profile"] = "../../../escape"' "$user/settings.lua" || fail "the setting itself was changed"
[ ! -e "$home/escape" ] && [ ! -e "$home/Documents/escape" ] && [ ! -e "$home/Documents/My Games/escape" ] \
  || fail "something was written outside the user folder"
echo "PASS"

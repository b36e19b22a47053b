#!/usr/bin/env bash
# The profile and achievement windows in the real program. At the first start the title screen
# opens the profile selector; the player clicks the empty slot, types a name and presses Enter;
# the profile is written and, after a restart, chosen again without the selector. An unlock from
# the developer console shows its popup, and the title screen's A key opens the achievement
# screen. Screenshots of the selector, the new-profile view, the popup and the achievement screen
# are left in the build folder's "screens" folder.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
shots="$game_dir/../screens"
mkdir -p "$shots" "$user"
printf 'Settings = { ["debug"] = 1, }\n' > "$user/settings.lua"

# A click as a player makes it: the pointer comes to rest over the point (moved onto it twice, a
# pixel apart, so that the window under it sees it move there), then the button.
click_times="0.2 0.1 0.3" click_nudge=1
# Each screenshot is taken once the screen has had a moment to settle.
screens="$shots" shot_settle=0.6

HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/stdout.txt" 2>&1 &
pid=$!
wait_for_line "$log" "Generating world..." 30 || fail "the frame loop never started"
win=$(wait_for_window) || fail "no window titled Vornholt"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
wait_for_line "$log" "Profile selector: opened, no profile is chosen" 10 || fail "the first start did not open the selector"
shot profile_selector
# The empty slot's button inside the selector window, over the darkened title screen.
[ "$(pixel "$shots/profile_selector.png" 400 200)" = "24,28,41" ] || fail "no profile selector on screen: $(pixel "$shots/profile_selector.png" 400 200)"

# The layout boxes of the sample scripts at 1280 x 720: the empty slot 0 of the selector, then
# the name field of the new-profile view.
hold_click 590 230
hold_click 667 290
for i in 1 2 3 4 5 6; do xdotool key --window "$win" BackSpace; done
xdotool type --window "$win" --delay 40 -- "Tester"
sleep 0.3
shot profile_new
xdotool key --window "$win" Return
sleep 1
close_game
wait_exit $pid 20
[ "$EXIT_CODE" = 0 ] || fail "exit code after closing the window: $EXIT_CODE"

file="$user/profile_Tester/profile.lua"
[ -f "$file" ] || { ls -R "$user" >&2; fail "the typed profile was not written"; }
grep -qF '["visible_name"] = "Tester", ' "$file" || fail "the typed name is not the profile's: $(grep visible_name "$file")"
grep -qF '["last_profile"] = "Tester"' "$user/settings.lua" || fail "the new profile is not the last profile"

# The restart chooses the profile by itself.
rm -f "$log"
HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/stdout2.txt" 2>&1 &
pid=$!
wait_for_line "$log" "Generating world..." 30 || fail "the second start never reached the frame loop"
win=$(wait_for_window) || fail "no window at the second start"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 1.5
grep -qF "Found profile: profile_Tester" "$log" || fail "the profile folder was not found again"
grep -qF "Profile selector: opened" "$log" && fail "the selector opened although the profile was chosen"
shot title_with_profile

# An unlock from the console shows its popup.
xdotool key --window "$win" grave
sleep 0.3
xdotool type --window "$win" --delay 20 -- "ach Global_Victory_Any"
xdotool key --window "$win" Return
sleep 0.3
xdotool key --window "$win" grave
shot achievement_popup

# The achievement screen from the title screen's Achievements button (above Statistics), and back.
hold_click 120 652
shot achievement_screen
# Inside the first squad's box, left of its icons: the box's fill.
[ "$(pixel "$shots/achievement_screen.png" 170 180)" = "24,28,41" ] || fail "the achievement screen did not open: $(pixel "$shots/achievement_screen.png" 170 180)"
xdotool key --window "$win" Escape
sleep 0.5
close_game
wait_exit $pid 20
[ "$EXIT_CODE" = 0 ] || fail "exit code after closing the achievement screen and the window: $EXIT_CODE"
grep -qF '["Global_Victory_Any"] = ' "$file" || fail "the console's unlock was not saved"
echo "PASS"

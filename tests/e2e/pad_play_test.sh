#!/usr/bin/env bash
# A new player with a game controller only, from the first start to the world map: the pad's
# d-pad walks the profile list, the on-screen keyboard
# names the profile (the right trigger deletes, the left trigger shifts, the face buttons type),
# New Game and Start skip the opening lines, the hangar's columns are walked with the triggers and
# the d-pad, a squad is taken from the squad list, a mech is renamed and its colour stepped with
# the shoulders, the pilot column shows its hints, and the run settings start the run on the world
# map.
# The pad is the virtual controller the program attaches for VORNHOLT_TEST_INPUT (see lib.sh);
# every screen is kept as build/screens/pad_*.png and checked for the null image.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
screens="$game_dir/../screens"
mkdir -p "$screens" "$user"
test_input_begin

# Each screenshot is taken once the screen has had a moment to settle.
shot_prefix=pad_ shot_settle=0.6
# A trigger pulled and let go, as the game reads it: a press past the middle, then a release.
trigger() { pad axis "$1" 32767; pad wait 0.1; pad axis "$1" 0; pad wait 0.1; }

launch_game
grep -qF "Found a valid controller, named: Vornholt test pad" "$log" || fail "the virtual pad was not taken for a controller"
expect "Profile selector: opened, no profile is chosen" 10 "the first start did not open the profile selector"
sleep 1

# The d-pad lights the new-profile slot (the only one; the first press may only wake the pad).
pad_taps dpdown dpdown
shot 01_profiles
pad_taps a
# Tips off (X), then the keyboard (Y): "Alpha" is deleted and "Pad" typed: the left trigger shifts
# the next letter, p is left of q's row start, a and d are on the row under it.
pad_taps x y
shot 02_keyboard
for _ in 1 2 3 4 5; do trigger righttrigger; done
trigger lefttrigger
pad_taps dpdown dpleft a dpright dpdown a dpright dpright a
shot 03_keyboard_typed
pad_taps x
shot 04_new_profile
pad_taps a
expect "Save game cache: Creating directory profile_Pad... Ok" 10 "the typed name did not make the profile"
sleep 1
shot 05_title

# New Game is lit; A takes it; Start skips the opening lines.
pad_taps a
expect "Title screen: new game" 10 "A on New Game did nothing"
expect "the opening cinematic plays" 10 "the opening lines did not start"
sleep 1
pad_taps start
expect "Hangar: opened with squad 0" 15 "Start did not skip to the hangar"
sleep 4
shot 06_hangar

# The squad column (right trigger), its list (A), the Tidebreakers' card (down) taken (A).
trigger righttrigger
pad_taps a
sleep 1
shot 07_squad_list
pad_taps dpdown a
expect "Hangar: squad 0 chosen" 10 "A in the squad list took no squad"
# Down to the third mech, Back renames it: the right shoulder steps its colour, the right trigger
# deletes " Mech", X accepts.
pad_taps dpdown dpdown dpdown dpdown back
sleep 0.5
pad_taps rightshoulder
shot 08_rename_mech
for _ in 1 2 3 4 5; do trigger righttrigger; done
pad_taps x
sleep 1
shot 09_renamed

# The pilot column (left trigger) shows its own hints.
trigger lefttrigger
shot 10_pilot_column

# Start opens the run settings; the cursor goes down to Start, A launches.
pad_taps start
sleep 0.8
shot 11_run_settings
pad_taps dpdown dpdown dpdown dpdown dpdown a
expect "Campaign: new run with Tidebreakers" 30 "the run settings' Start did not start the run"
sleep 3
shot 12_world_map

echo "PASS"

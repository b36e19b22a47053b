#!/usr/bin/env bash
# Rewards and the store by input: a new run enters island 0 and the corporation's office greets
# the squad with nothing over it; in a battle whose enemies the debug word "kill" clears (so its
# objective is won) and where the debug word "pod" lands a time pod, the debug word "win" ends it in
# the mission-end window, whose stars fly and pay the reputation, and whose pod panel is opened by
# its door and paid; back on the island the rewards page of the picture tutorials shows and its
# Continue closes it; the store is opened, a weapon bought and the purchase undone, grid power
# bought, and the store left. The debug word "victory" then plays the ending. Every
# screenshot goes to build/screens/rewards_*.png and is checked for the null image's magenta.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
screens="$game_dir/../screens"
mkdir -p "$screens" "$user/profile_Runner"
# The map's own tips for a first reactor core and a stored pilot (the pod brings both) are seen
# already, so the rewards page is the next thing the island shows.
printf 'Profile = { ["version"] = 1, ["visible_name"] = "Runner", ["tutorials"] = { "Tutorial_Cores", "Tutorial_Pilot" }, }\n' > "$user/profile_Runner/profile.lua"
printf 'Settings = {\n\t["debug"] = 1,\n\t["last_profile"] = "Runner",\n}\n' > "$user/settings.lua"

HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/stdout.txt" 2>&1 &
pid=$!
wait_for_line "$log" "Generating world..." 30 || { cat "$log" 2>/dev/null; fail "the frame loop never started"; }
win=$(wait_for_window) || fail "no window titled Vornholt"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 1.5

# A press is held a little longer than by default, and the map's windows are given longer after
# it (timed for a loaded machine). The null image's magenta is looked for wider than by default:
# these screens show no colour near it.
click_times="0.15 0.2 0.4"
shot_prefix=rewards_ shot_fuzz=12%
# Whether the picture tutorial stands open now (its last log line says it opened).
picture_open() { grep -F "Picture tutorial: " "$log" | tail -n1 | grep -q "opened"; }
# Nothing may stand over the window a shot shows: no two of the map's windows open together, and
# not the picture tutorial.
nothing_over() {
  if grep -qF "Map: windows open together" "$log"; then fail "$1: $(grep -F "Map: windows open together" "$log" | head -n 3)"; fi
  if picture_open; then fail "$1: the picture tutorial stands over it"; fi
}
last_reputation() { grep -F "$1" "$log" | tail -n1 | sed 's/.*reputation //'; }

# "New Game" in the title's left column.
new_run_from_title
sleep 1
console_command "island 0"
wait_for_line "$log" "Office: opened" 10 || { tail -n 30 "$log"; fail "the office did not greet the squad"; }
sleep 1.5
shot 1_office
nothing_over 1_office
# A click beside the office picture dismisses it.
hold_click 100 100
wait_for_line "$log" "Office: closed" 5 || fail "a click beside the office did not close it"
# Then a new profile's first island offers the training battle: its second row skips it this time
# (the other tutorials stay; the power grid's tip is shown until the battle).
answer_training_offer 450 395
sleep 0.5
picture_open && fail "the picture tutorial opened over the island's tip"
# A region whose objective is to clear the board (the kill word then completes it); a region that
# must be held for turns would end with its objective failed.
region=$(grep -E "Campaign: region [0-9]+ offers" "$log" | grep -v "Mission_Hold\|Mission_Tower\|Mission_Crossing" | head -n1 |
  sed 's/.*region //' | awk '{print $1}')
[ -n "$region" ] || region=$(grep -F "Campaign: island 0 entered" "$log" | tail -n1 | sed 's/.*regions //' | awk '{print $1}')
[ -n "$region" ] || fail "no region offers a mission"
console_command "region $region"
wait_for_line "$log" "Campaign: battle started in region $region" 15 || { tail -n 30 "$log"; fail "the battle did not start"; }
sleep 3
# Every enemy falls, so the objective is won; a time pod is called down and lands; then the battle
# is ended.
console_command "kill"
sleep 3
console_command "pod"
sleep 6
console_command "win"
wait_for_line "$log" "Victory screen: opened" 90 || { tail -n 40 "$log"; tail -n 30 "$home/stdout.txt"; kill -0 "$pid" 2>/dev/null || echo "the program ended"; fail "the battle did not end in the victory screen"; }
# The won objective's row plays and its stars fly to the reputation counter, each paid on arrival.
wait_for_line "$log" "Reward row: star launched (category 0)" 15 || { tail -n 30 "$log"; fail "no reward star flew: the objective was not won"; }
sleep 0.25
shot 2_victory_stars
wait_for_line "$log" "Reward row: star paid (category 0)" 10 || { tail -n 30 "$log"; fail "the reward star was not paid"; }
# The window waits for the board to settle.
sleep 5
shot 2_victory
# The done button stands at the stats panel's bottom right. With the pod on the board it shows the
# pod panel first; a click on the pod's door opens it, and a second later its contents and the done
# button show; done then closes the window and pays the pod.
hold_click 620 533
wait_for_line "$log" "Victory screen: pod panel shown" 10 || { tail -n 30 "$log"; fail "done did not show the pod panel"; }
sleep 0.6
shot 2_pod_panel
hold_click 210 275
wait_for_line "$log" "Victory screen: pod opened" 5 || { tail -n 30 "$log"; fail "a click on the pod's door did not open it"; }
sleep 2
shot 2_pod_open
hold_click 620 533
wait_for_line "$log" "Victory screen: closed" 10 || { tail -n 30 "$log"; fail "the done button did not close the victory screen"; }
wait_for_line "$log" "Victory screen: pod paid" 5 || fail "the pod was not paid"
wait_for_line "$log" "Campaign: battle won; island turn 1" 10 || { tail -n 30 "$log"; fail "the battle was not counted won"; }
# Back on the island with no window open, the rewards page of the picture tutorials shows once;
# its Continue button closes it.
wait_for_line "$log" "Picture tutorial: page 2 opened" 10 || { tail -n 30 "$log"; fail "the rewards page did not show on the island"; }
sleep 0.5
shot 3_rewards_page
click_until "Picture tutorial: closed" 1006 602 || fail "the rewards page's Continue did not close it"
sleep 0.5
shot 3_island
nothing_over 3_island

console_command "money 6"
wait_for_line "$log" "6 reputation added!" 5 || true
# The island window offers the store once the island is secured; before that the debug word opens it.
console_command "store"
wait_for_line "$log" "Store: opened" 5 || { tail -n 30 "$log"; fail "the store word did not open the store"; }
sleep 1
shot 4_store
nothing_over 4_store
before=$(grep -c "Store: bought" "$log")
# The first weapon of the stock, then the undo button under the sale panel.
hold_click 377 204
wait_for_line "$log" "Store: bought weapon " 5 || { tail -n 20 "$log"; fail "the weapon was not bought"; }
after_buy=$(last_reputation "Store: bought")
sleep 0.5
shot 5_store_bought
hold_click 391 699
wait_for_line "$log" "Store: 1 actions undone" 5 || { tail -n 20 "$log"; fail "the purchase was not undone"; }
after_undo=$(last_reputation "Store: 1 actions undone")
[ "$after_undo" -eq $((after_buy + 2)) ] || fail "undo did not refund the weapon: $after_buy then $after_undo"
# Grid power, the last stock entry.
hold_click 912 210
wait_for_line "$log" "Store: bought 1 grid power for 1" 5 || { tail -n 20 "$log"; fail "grid power was not bought"; }
sleep 0.5
shot 6_store_power
# The leave button.
hold_click 890 699
sleep 1
shot 7_store_left
nothing_over 7_store_left

console_command "victory"
sleep 2.5
shot 8_ending_island
sleep 6
shot 9_ending_space

kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""
cp "$log" "$screens/rewards_log.txt" 2>/dev/null
# A script that fails logs the error and play goes on; none may fail on this route.
grep -q "Script error" "$log" && fail "a script failed: $(grep -A1 'Script error' "$log" | head -n 6)"
grep -q "Text not found: Store_\|Text not found: Victory_\|Text not found: Reward_\|Text not found: Pod_\|Text not found: Secret_" "$log" && fail "a raw text id: $(grep 'Text not found' "$log" | head -n 5)"
echo "PASS"

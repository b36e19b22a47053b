#!/usr/bin/env bash
# The corporation's store by pad alone, from a kept run whose first island is secured (its last
# battle won, the reward claimed: tests/fixtures/e2e/secured_island_save.lua, a run save as the
# program writes it). The title's A continues the run; the island window offers the store on Y and
# the way out on B; Y opens the store, the d-pad moves its cursor past the sold-out entries to the
# reactor core (the left shoulder held shows its details), A asks and A buys it; down moves the
# cursor to the weapons for sale, A asks and A sells the one it stands on; B leaves the store, and
# the run save holds the purse, the core and both undo records. Then B asks whether to leave the
# island, and A leaves it for the world map.
# Every screen is kept as build/screens/padstore_*.png and checked for the null image.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
screens="$game_dir/../screens"
fixtures="$(cd "$(dirname "$0")/../fixtures/e2e" && pwd)"
mkdir -p "$screens" "$user/profile_Pad"
rm -f "$screens"/padstore_*.png
trap 'cp "$log" "$screens/padstore_log.txt" 2>/dev/null; e2e_cleanup' EXIT
tutorials=""
for t in Combat Cores Cores2 Cores2_Gamepad Cores3 Cores3_Gamepad IslandNewGame Money Opening Pilot Pod \
  PowerGrid Rewards Rewards_Cores Rewards_Difficulty Rewards_Power Rewards_Reputation Weapon Weapons Store; do
  tutorials="$tutorials\"Tutorial_$t\", "
done
printf 'Profile = { ["version"] = 1, ["visible_name"] = "Pad", ["hide_tutorials"] = true, ["unlocked_island"] = 1, ["tutorials"] = { %s}, }\n' \
  "$tutorials" > "$user/profile_Pad/profile.lua"
printf 'Settings = {\n\t["last_profile"] = "Pad",\n}\n' > "$user/settings.lua"
save="$user/profile_Pad/saveData.lua"
cp "$fixtures/secured_island_save.lua" "$save" || fail "no kept run to continue"
test_input_begin

# Each screenshot is taken once the screen has had a moment to settle.
shot_prefix=padstore_ shot_settle=0.6
# A key of the run save's squad table.
# One press of the d-pad in the store, once the store has logged where it left its cursor.
store_step() {
  local before
  before=$(count "Store: the cursor stands on")
  pad_taps "$1"
  local i=0
  while [ "$(count "Store: the cursor stands on")" -le "$before" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
  [ "$(count "Store: the cursor stands on")" -gt "$before" ] || { tail -n 20 "$log"; fail "the d-pad ($1) did not move the store's cursor"; }
  grep -F "Store: the cursor stands on" "$log" | tail -n1 | sed 's/.*stands on //'
}
# A answers the store's question (asked by the A before it) with yes; waits until it was asked.
answer_yes() {
  local i=0
  while [ "$(count "Confirm box: yes at")" -le "$1" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  [ "$(count "Confirm box: yes at")" -gt "$1" ] || { tail -n 20 "$log"; fail "$2: A asked nothing"; }
  sleep 0.6
  shot "$3"
  pad_taps a
}

launch_game
grep -qF "Found a valid controller, named: Vornholt test pad" "$log" || fail "the virtual pad was not taken for a controller"
sleep 3
# The first press only wakes the pad; A then continues the kept run (a press while the title still
# slides in only hurries it).
pad_taps b
for try in 1 2 3; do
  pad_taps a
  wait_for_line "$log" "Campaign: run loaded from" 5 && break
done
expect "Campaign: run loaded from" 2 "A on the title did not continue the kept run"
grep -F "Campaign: run loaded from" "$log" | tail -n1 | grep -qF "turn 5" || fail "the kept run is not at its island's end: $(grep -F "Campaign: run loaded from" "$log" | tail -n1)"
money=$(saved money)
cores=$(saved cores)
sleep 2
shot 01_island_window

# ---- Start opens the escape menu over the island: only the menu's hints stand on the screen (the
# island window's Y and B hints stood under the menu's row); B closes it again.
pad_taps start
expect "Escape menu: opened" 10 "Start on the secured island did not open the escape menu"
sleep 1
shot 01_escape_menu
pad_taps b
expect "Escape menu: closed" 10 "B did not close the escape menu"
sleep 1

# ---- Y opens the store; the cursor stands on the first weapon of the stock
pad_taps y
expect "Store: opened" 10 "Y on the secured island did not open the store"
sleep 1
shot 02_store

# ---- right twice: past the second weapon and the two sold-out entries to the reactor core
store_step dpright > /dev/null
where=$(store_step dpright)
[ "$where" = "the stock, entry 4" ] || fail "two presses right left the cursor on $where, not on the core (the stock's entry 4)"
sleep 0.4
shot 03_core_focused
# The left shoulder held shows the focused entry's details.
pad press leftshoulder
sleep 0.4
shot 03_core_details
pad release leftshoulder
asked=$(count "Confirm box: yes at")
bought=$(count "Store: bought")
pad_taps a
answer_yes "$asked" "A on the core" 04_buy_asked
i=0
while [ "$(count "Store: bought")" -le "$bought" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
[ "$(count "Store: bought")" -gt "$bought" ] || { tail -n 20 "$log"; fail "yes to the question bought nothing"; }
line=$(grep -F "Store: bought" "$log" | tail -n1)
case "$line" in *" for 3; reputation $((money - 3))") ;; *) fail "the core was not bought for 3 of $money: $line" ;; esac
sleep 0.8
shot 05_core_bought

# ---- down: the weapons for sale, the cursor in the core's column as far as the row goes (the
# squad's four weapons: the last); A asks, A sells it
where=$(store_step dpdown)
[ "$where" = "the weapons for sale, entry 3" ] || fail "down left the cursor on $where, not on the last of the four weapons for sale"
sleep 0.4
shot 06_sale_focused
asked=$(count "Confirm box: yes at")
sold=$(count "Store: sold weapon")
pad_taps a
answer_yes "$asked" "A on the weapon for sale" 07_sell_asked
i=0
while [ "$(count "Store: sold weapon")" -le "$sold" ] && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
[ "$(count "Store: sold weapon")" -gt "$sold" ] || { tail -n 20 "$log"; fail "yes to the question sold nothing"; }
grep -F "Store: sold weapon" "$log" | tail -n1 | grep -qF "for 1; reputation $((money - 2))" ||
  fail "the weapon was not sold for 1: $(grep -F "Store: sold weapon" "$log" | tail -n1)"
sleep 0.8
shot 08_weapon_sold

# ---- B leaves the store; the run save keeps the purse, the core and both undo records
pad_taps b
expect "Store: closed" 10 "B did not leave the store"
i=0
until [ "$(saved money)" = "$((money - 2))" ] && [ "$(saved cores)" = "$((cores + 1))" ] && [ "$(saved store_undo_size)" = 2 ]; do
  [ $i -lt 100 ] || fail "the run save holds reputation $(saved money), cores $(saved cores), $(saved store_undo_size) undo records; not $((money - 2)), $((cores + 1)), 2"
  sleep 0.1; i=$((i + 1))
done
sleep 1
shot 09_store_left

# ---- B asks whether to leave the island (reputation is left); A leaves it for the world map
asked=$(count "Confirm box: yes at")
pad_taps b
answer_yes "$asked" "B on the island" 10_leave_asked
expect "Campaign: island 0 secured" 10 "yes to the question did not leave the island"
sleep 2
shot 11_world_map
echo "PASS"

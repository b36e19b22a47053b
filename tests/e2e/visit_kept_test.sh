#!/usr/bin/env bash
# A visit to the store or the upgrade screen is kept however the player leaves it. A new run gets
# cores from the console; the store is opened, a pilot sold, and the program quit over the open
# store (the gear, then Quit); Continue, a core installed on the second mech's upgrade screen, quit
# over the open screen. Then the same with a kill a few seconds after a sale and after an install.
# After each start the run save on the disk must hold what the visit did (the purse, the store's
# undo records, the reactors); after the kills, Continue and the window's close keep that state,
# and the store's undo still knows both sales.
# Screenshots go to build/screens/visit_*.png and are checked for the null image's magenta.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
screens="$game_dir/../screens"
mkdir -p "$screens" "$user/profile_Runner"
rm -f "$screens"/visit_*.png
# Every tutorial is seen: the windows take input at once.
tutorials=""
for t in Combat Cores Cores2 Cores2_Gamepad Cores3 Cores3_Gamepad IslandNewGame Money Opening Pilot Pod \
  PowerGrid Rewards Rewards_Cores Rewards_Difficulty Rewards_Power Rewards_Reputation Weapon Weapons; do
  tutorials="$tutorials\"Tutorial_$t\", "
done
printf 'Profile = { ["version"] = 1, ["visible_name"] = "Runner", ["tutorials"] = { %s}, }\n' "$tutorials" > "$user/profile_Runner/profile.lua"
printf 'Settings = {\n\t["debug"] = 1,\n\t["last_profile"] = "Runner",\n}\n' > "$user/settings.lua"
save="$user/profile_Runner/saveData.lua"
starts=0
trap 'keep_log; e2e_cleanup' EXIT
shot_prefix=visit_
# Each start is a new program on a machine loaded by the other tests: a click rests and is held
# longer than the shorter tests', and the store and the upgrade screen are given longer after it.
click_times="0.2 0.2 0.4"

# The cores in every mech's reactor that are still removable (saved: a key of the run save, such as
# the squad's purse and the store's undo count).
undo_cores() { tr ',' '\n' < "$save" | grep -F '["iUndoPower"]' | sed 's/.*= *//' | awk '{ n += $1 } END { print n + 0 }'; }
expect_saved() {
  local what="$1" money="$2" cores="$3" undo="$4" undo_size="$5"
  [ "$(saved money)" = "$money" ] || fail "$what: the run save's reputation is $(saved money), not $money"
  [ "$(saved cores)" = "$cores" ] || fail "$what: the run save's cores are $(saved cores), not $cores"
  [ "$(undo_cores)" = "$undo" ] || fail "$what: the reactors hold $(undo_cores) removable cores, not $undo"
  [ "$(saved store_undo_size)" = "$undo_size" ] || fail "$what: the store keeps $(saved store_undo_size) undo records, not $undo_size"
}
# The first pilot of the trade-in row is sold (the store asks; Return answers yes). The
# reputation after the sale goes to $sold, the price to $price.
sell_pilot() {
  local before
  before=$(count "Store: sold pilot")
  console_command "store"
  wait_for_line "$log" "Store: opened" 5 || { tail -n 30 "$log"; fail "the store word did not open the store"; }
  sleep 1.5
  hold_click 407 565
  sleep 0.8
  shot "$1_asked"
  xdotool key --window "$win" Return
  local i=0
  while [ "$(count "Store: sold pilot")" -le "$before" ]; do
    [ $i -lt 50 ] || { shot "$1_not_sold"; tail -n 20 "$log"; fail "$1: the pilot was not sold"; }
    sleep 0.1; i=$((i + 1))
  done
  sleep 0.5
  shot "$1"
  sold=$(grep -F "Store: sold pilot" "$log" | tail -n1 | sed 's/.*reputation //')
  price=$(grep -F "Store: sold pilot" "$log" | tail -n1 | sed 's/.* for \([0-9]*\);.*/\1/')
  [ -n "$sold" ] && [ -n "$price" ] || fail "$1: no reputation after the sale"
}
# The second mech's tab opens its upgrade screen; its Install button puts a core into the reactor.
install_core() {
  hold_click 75 509
  wait_for_line "$log" "Sliding window: tab" 5 || { tail -n 20 "$log"; fail "$1: the tab did not open the upgrade screen"; }
  sleep 1.2
  hold_click 525 459
  sleep 0.5
  shot "$1"
}
# The gear opens the escape menu over the open window; its Quit ends the program. The window must
# still stand open when the menu opens: the quit is over it.
quit_over_window() {
  local closing
  closing=$(count "$2")
  hold_click 1240 32
  wait_for_line "$log" "Escape menu: opened" 5 || { shot "$1_no_menu"; fail "$1: the gear did not open the escape menu"; }
  [ "$(count "$2")" = "$closing" ] || fail "$1: the window closed before the escape menu opened"
  sleep 0.6
  shot "$1_menu"
  local tries=0
  until grep -qF "Escape menu: action 4" "$log"; do
    [ $tries -lt 4 ] || fail "$1: Quit did not take the click"
    hold_click 484 420
    wait_for_line "$log" "Escape menu: action 4" 3 || true
    tries=$((tries + 1))
  done
  wait_exit "$pid" 30
  pid=""
  [ "$EXIT_CODE" = 0 ] || fail "$1: the program ended with $EXIT_CODE"
}
kill_after_a_while() {
  sleep 3
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
  pid=""
}

# ---- the store: a pilot sold, quit over the store
start_game 4
new_run_from_title
sleep 2
console_command "cores 2"
sleep 0.5
sell_pilot 1_store_sold
rep1=$sold
price1=$price
quit_over_window 1_store "Store: closed"
expect_saved "quit over the store" "$rep1" 2 0 1

# ---- the upgrade screen: a core installed, quit over the screen
start_game 4
continue_run
install_core 2_core_installed
quit_over_window 2_upgrade "Sliding window: closing"
expect_saved "quit over the upgrade screen" "$rep1" 1 1 1

# ---- a kill a few seconds after a sale
start_game 4
continue_run
sell_pilot 3_store_sold_again
rep2=$sold
[ "$rep2" -eq $((rep1 + price)) ] || fail "the second sale paid $((rep2 - rep1)), not $price"
kill_after_a_while
expect_saved "killed after a sale" "$rep2" 1 1 2

# ---- a kill a few seconds after a core installed
start_game 4
continue_run
install_core 4_core_installed_again
kill_after_a_while
expect_saved "killed after an install" "$rep2" 0 2 2

# ---- Continue brings that state back: the window's close writes it again unchanged, and the
# store's undo takes both sales back
start_game 4
continue_run
console_command "store"
wait_for_line "$log" "Store: opened" 5 || fail "the store did not open after the kills"
sleep 1.5
shot 5_store_continued
hold_click 391 699
wait_for_line "$log" "Store: 2 actions undone" 5 || { tail -n 20 "$log"; fail "the store's undo did not know both sales"; }
after_undo=$(grep -F "Store: 2 actions undone" "$log" | tail -n1 | sed 's/.*reputation //')
[ "$after_undo" -eq $((rep2 - price1 - price)) ] || fail "undo took back $((rep2 - after_undo)), not $((price1 + price))"
# The leave button; the map settles and saves; then the window's close.
hold_click 890 699
sleep 2
close_game
wait_exit "$pid" 30
pid=""
[ "$EXIT_CODE" = 0 ] || fail "the window's close ended the program with $EXIT_CODE"
# The undo took both sales back; the installed cores stay in the reactors.
expect_saved "after the undo" "$after_undo" 0 2 0
grep -q "Script error\|EXCEPTION" "$screens"/visit_log*.txt "$log" && fail "a script error or a crash"
echo "PASS"

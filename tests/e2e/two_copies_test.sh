#!/usr/bin/env bash
# Two copies of the program on one user folder. A first copy starts a run; while it runs, a second
# copy is started on the same folder: it tells the player in a message box (and on its terminal)
# that the game is already running, and ends when the box is answered with Return, having written
# nothing in the folder (the first copy's log and run save are as they were); a third copy's box is
# answered with a click on its OK button, and a fourth copy whose box stands ends on a terminate
# request. The first copy plays
# on and saves; after its window's close a new copy starts (the killed or ended copy leaves no
# lock) and Continue loads the first copy's run.
# Screenshots go to build/screens/two_copies_*.png.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
screens="$game_dir/../screens"
mkdir -p "$screens" "$user/profile_Runner"
rm -f "$screens"/two_copies_*.png
printf 'Profile = { ["version"] = 1, ["visible_name"] = "Runner", ["tutorials"] = { "Tutorial_Combat", "Tutorial_Opening", }, }\n' > "$user/profile_Runner/profile.lua"
printf 'Settings = {\n\t["debug"] = 1,\n\t["last_profile"] = "Runner",\n}\n' > "$user/settings.lua"
save="$user/profile_Runner/saveData.lua"
second_pid=""
trap '[ -n "$second_pid" ] && kill -9 "$second_pid" 2>/dev/null; e2e_cleanup' EXIT

# Starts one more copy on the folder ($second_pid) and waits for its message box ($box); its
# terminal output goes to $home/NAME.txt.
start_copy() {
  HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/$1.txt" 2>&1 &
  second_pid=$!
  box=""
  for i in $(seq 100); do
    # The box keeps its title as UTF-8 text, which xdotool's search does not read; xwininfo does.
    box=$(xwininfo -root -tree 2>/dev/null | grep -F '"Vornholt is already running"' | awk '{print $1}' | head -n1)
    [ -n "$box" ] && break
    kill -0 "$second_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$box" ] || { cat "$home/$1.txt"; fail "the $1 copy showed no message box"; }
}

launch_game
sleep 3
new_run_from_title
sleep 2
console_command "money 7"
[ -f "$save" ] || fail "the first copy wrote no run save"
# Everything the first copy has in the folder, with contents, but its logs (it may log meanwhile):
# nothing of it may change while the second copy is up. The logs must only grow.
snapshot() { (cd "$user" && find . -type f ! -name vornholt.lock ! -name log.txt ! -name error.txt -print0 | sort -z | xargs -0 md5sum); }
before=$(snapshot)
log_lines=$(wc -l < "$log")

# The second copy.
start_copy second
grep -qF "Another copy of the game is using the user folder $user/; this copy ends without touching it" "$home/second.txt" ||
  { cat "$home/second.txt"; fail "the second copy did not say why it ends"; }
sleep 0.5
import -window "$box" "$screens/two_copies_1_message.png" || fail "no screenshot of the message box"
[ "$(snapshot)" = "$before" ] || fail "the second copy changed the folder while its box stood open"
# The player answers the box.
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key --window "$box" Return
wait_exit "$second_pid" 10
second_pid=""
[ "$EXIT_CODE" = 1 ] || fail "the second copy ended with $EXIT_CODE, not 1"
[ "$(snapshot)" = "$before" ] || fail "the second copy changed the folder"
[ "$(wc -l < "$log")" -ge "$log_lines" ] || fail "the first copy's log was truncated"
grep -q "Generating world" "$log" || fail "the first copy's log was replaced"

# Another copy, its box answered with a click on its OK button (centred at the box's foot).
start_copy third
sleep 0.5
read -r bx by bw bh < <(xwininfo -id "$box" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
  /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
xdotool mousemove $((bx + bw / 2 - 2)) $((by + bh - 25)); sleep 0.2; xdotool click 1
wait_exit "$second_pid" 3
second_pid=""
[ "$EXIT_CODE" = 1 ] || fail "a click on OK did not end the third copy (it ended with $EXIT_CODE)"
[ "$(snapshot)" = "$before" ] || fail "the third copy changed the folder"

# A copy whose box is left standing ends on a terminate request (a session's logout, a kill).
start_copy fourth
kill -TERM "$second_pid"
wait_exit "$second_pid" 3
second_pid=""
[ "$EXIT_CODE" != timeout ] || fail "the fourth copy's box ignored the terminate request"
[ "$(snapshot)" = "$before" ] || fail "the fourth copy changed the folder"

# The first copy plays on: it still owns its files and saves into them.
kill -0 "$pid" 2>/dev/null || fail "the first copy ended"
console_command "save"
sleep 1.5
grep -qF '["money"] = ' "$save" || fail "no run save after the first copy's save"
money=$(tr ',' '\n' < "$save" | grep -F '["money"]' | head -n1 | sed 's/.*= *//' | tr -d ' \t')
[ -n "$money" ] && [ "$money" -ge 7 ] || fail "the first copy's run save lost its reputation: $money"
import -window "$win" "$screens/two_copies_2_first_plays_on.png" || fail "no screenshot of the first copy"
close_game
wait_exit "$pid" 30
pid=""
[ "$EXIT_CODE" = 0 ] || fail "the first copy ended with $EXIT_CODE"

# The lock went with the first copy: a new start takes the folder and continues its run.
launch_game
sleep 4
xdotool mousemove --window "$win" 150 232; sleep 0.2; xdotool mousedown 1; sleep 0.2; xdotool mouseup 1
wait_for_line "$log" "Campaign: run loaded from" 10 || { tail -n 20 "$log"; fail "Continue did not load the first copy's run"; }
sleep 1
import -window "$win" "$screens/two_copies_3_continued.png" || fail "no screenshot after Continue"
close_game
wait_exit "$pid" 30
pid=""
[ "$EXIT_CODE" = 0 ] || fail "the new start ended with $EXIT_CODE"
echo "PASS"

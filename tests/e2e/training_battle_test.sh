#!/usr/bin/env bash
# The training battle played by input: a new profile (tips on), "New Game", the hangar's Start and
# the launch, the first island clicked on the world map, its office closed with its Continue, and
# the training offer answered with its first choice ("Play the training battle", number key 1).
# The squad's three mechs must stand on the training field; the first turn is ended at once, every
# later player turn the mechs act as the chooser (tools/run_helper.lua, loaded through the console's
# script mode) names their moves, made with the pointer and the number keys, and the turn ends with
# End Turn. The End Turn tip must come in a player's turn once the mechs are used. The tips the battle shows
# are closed with a click on their box, the picture slideshow with its Continue, the result window
# with its Continue. The run's grid power is the same before, during and after the battle, and the
# squad is whole again on the island.
#
# Screenshots in build/screens/training_*.png, each checked for the null image's magenta; the log
# for script errors and missing pictures or texts.
set -u
. "$(dirname "$0")/lib.sh"
helper="$(cd "$(dirname "$0")/tools" && pwd)/run_helper.lua"
e2e_begin "$@"
screens="$game_dir/../screens"
mkdir -p "$screens" "$user"
rm -f "$screens"/training_*.png
started=$(date +%s)
trap '[ -f "$log" ] && cp "$log" "$screens/training_log.txt"; echo "after $(( $(date +%s) - started )) s"; e2e_cleanup' EXIT
printf 'Settings = {\n\t["debug"] = 1,\n\t["speed"] = 1000,\n}\n' > "$user/settings.lua"
xdo_start
# The battle plays beside other tests: a click rests and is held longer than the shorter tests'
# so that a busy frame loop still reads it.
click_times="0.2 0.2 0.3"
# Screenshots: the pointer rests in a corner, away from every tooltip; the null image's magenta is
# looked for a little wider than by default (these screens show no colour near it), and each is
# followed by the test's look at the log.
shot_prefix=training_ shot_pointer="1275 715 0.3" shot_fuzz=8% shot_check=check_log

check_log() { fail_on_log "^(Image|Text) not found: |Something went wrong|Script error|EXCEPTION|PANIC: " "$1"; }
run_power() { ask "answer = Game:GetPower():GetValue()"; }

# The tip boxes the log names as open ("Tip: <id> at x y w h" until "Tip: <id> closed"): the middle
# of the first one's part inside the window (the power grid's tip hangs past its left edge), or
# nothing.
open_tip() {
  awk '/^Tip: [^ ]+ at /{at[$2]=$4" "$5" "$6" "$7; open[$2]=1; if(!($2 in order)){order[$2]=n++; ids[n-1]=$2}}
       /^Tip: [^ ]+ closed/{open[$2]=0}
       END{for(i=0;i<n;i++){id=ids[i]; if(open[id]){split(at[id],r," ");
         x1=r[1]<0?0:r[1]; x2=r[1]+r[3]>1280?1280:r[1]+r[3]; y1=r[2]<0?0:r[2]; y2=r[2]+r[4]>720?720:r[2]+r[4];
         print id, int((x1+x2)/2), int((y1+y2)/2); exit}}}' "$log"
}
# Closes every open tip with a click on its box (a right click first puts down whatever the pointer
# holds, so the click, which the board sees too, only selects).
closed_any=0
seen_tips=""
close_tips() {
  local tip id x y tries=0
  closed_any=0
  while tip=$(open_tip) && [ -n "$tip" ]; do
    read -r id x y <<< "$tip"
    [ $tries -lt 8 ] || { shot tip_stuck; fail "the tip $id did not close"; }
    [ $tries -gt 0 ] || shot "tip_$id"
    seen_tips="$seen_tips $id"
    closed_any=1
    hold_click 1275 715 3
    hold_click "$x" "$y"
    wait_for_line "$log" "Tip: $id closed" 3 || true
    sleep 0.3
    tries=$((tries + 1))
  done
}
# A tip that comes up while a mech acts is closed (act puts the mech down with it and picks it up again).
act_tips=close_tips

# ---- to the training offer
HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt > "$home/stdout.txt" 2>&1 &
pid=$!
wait_for_line "$log" "Generating world..." 30 || { cat "$log" 2>/dev/null; fail "the frame loop never started"; }
win=$(wait_for_window) || fail "no window titled Vornholt"
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
sleep 2
[ "$(console_answer "dofile('$helper')" 30)" = loaded ] || fail "the chooser did not load"
wait_for_line "$log" "Profile selector: opened, no profile is chosen" 10 || fail "the first start did not open the profile window"
# The empty slot, the name field, the name, Create (the tips toggle stays on, as it comes).
hold_click 590 230
hold_click 667 290
for _ in 1 2 3 4 5 6 7 8; do key BackSpace; done
xdotool type --window "$win" --delay 40 -- "Trainee"
sleep 0.3
click_until "profile_Trainee/profile.lua... Ok" 792 488 "" 3 10 || fail "Create did not make the profile"
sleep 1
new_game_to_hangar
sleep 1
tries=0
until grep -qF "Advanced options: start at" "$log"; do
  [ $tries -lt 5 ] || fail "Start did not open the advanced options"
  sleep 1
  hold_click 1005 67
  wait_for_line "$log" "Advanced options: start at" 3 || true
  tries=$((tries + 1))
done
read -r sx sy < <(grep -F "Advanced options: start at" "$log" | tail -n1 | sed 's/.*start at //')
hold_click "$sx" "$sy"
wait_for_line "$log" "Campaign: new run" 20 || fail "the launch did not start a run"
sleep 3
hold_click 360 210
wait_for_line "$log" "Campaign: island 0 entered" 10 || fail "a click on the first island did not enter it"
wait_for_line "$log" "Office: opened" 10 || fail "the office did not greet the squad"
sleep 1.5
hold_click 840 565
wait_for_line "$log" "Office: closed" 5 || fail "the office's Continue did not close it"
wait_for_line "$log" "Squad: the training battle is offered" 20 || fail "the first island did not offer the training battle"
sleep 1
shot offer
power_before=$(run_power)
[ -n "$power_before" ] && [ "$power_before" -gt 0 ] || fail "the run's grid reads '$power_before'"
# The pilots' experience as the run save holds it: the training must leave it as it is.
pilots_xp() { grep -o '\["exp"\] = [0-9-]*' "$user/profile_Trainee/saveData.lua" | tr '\n' ' '; }
xp_before=$(pilots_xp)
[ -n "$xp_before" ] || fail "the run save holds no pilot"

# ---- the training battle
key 1
wait_for_line "$log" "Campaign: training battle started" 10 || { shot no_training; fail "the first choice did not start the training battle"; }
# The enemies act first; a tip they bring holds them until it is closed.
i=0
until grep -qF "Battle: player phase" "$log"; do
  close_tips
  sleep 0.5; i=$((i + 1))
  [ $i -lt 120 ] || { shot no_player_turn; fail "the training battle never reached the player's turn"; }
done
sleep 2
read -r _ mechs _ enemies <<< "$(battle_state)"
[ "$mechs" = 3 ] || { shot no_mechs; fail "the training field holds $mechs of the squad's mechs, not 3"; }
shot turn1
seen_tips=""
spend=""
players=$(count "Battle: player phase")
over=$(count "Battle: over phase")
turn=1
while :; do
  for _ in 1 2 3 4 5 6 7 8; do
    close_tips
    close_picture_tutorial picture 940 600
    # The first turn is ended with every mech still able to act: the End Turn tip, which asks for
    # End Turn once the mechs are used, must not come after it.
    [ $turn -gt 1 ] || break
    plan=$(next_plan $spend)
    [ -n "$plan" ] || fail "the chooser did not answer"
    [ "$plan" = busy ] && { shot busy; fail "the board did not come to rest"; }
    # Until the End Turn tip has come, the mechs with nothing worth doing are used up on harmless
    # shots: the tip waits for every mech to be used.
    case "$plan" in
      "none 0") break ;;
      none*) grep -qF "Tip: Tutorial_CombatEnd at" "$log" || [ -n "$spend" ] && break
        spend=true; continue ;;
    esac
    act $plan
  done
  spend=""
  close_tips
  close_picture_tutorial picture 940 600
  [ "$(count "Battle: over phase")" -gt "$over" ] && break
  [ "$(run_power)" = "$power_before" ] || { shot power_turn$turn; fail "turn $turn: the run's grid changed in training"; }
  shot "turn${turn}_done"
  hold_click 125 675
  read -r _ _ ready _ <<< "$(battle_state)"
  if [ "${ready:-0}" -gt 0 ]; then sleep 0.6; hold_click 555 394; fi
  # The enemies' turn; the tips and the slideshow it brings hold it until they are closed.
  i=0
  while [ "$(count "Battle: player phase")" -le "$players" ] && [ "$(count "Battle: over phase")" -le "$over" ]; do
    close_tips
    close_picture_tutorial picture 940 600
    sleep 0.5; i=$((i + 1))
    [ $i -lt 120 ] || { shot stuck; fail "turn $turn: the enemies' turn did not end"; }
  done
  [ "$(count "Battle: over phase")" -gt "$over" ] && break
  players=$(count "Battle: player phase")
  turn=$((turn + 1))
  [ $turn -le 6 ] || fail "the training battle did not end in 6 turns"
  sleep 2
done
echo "the training ended after turn $turn; tips closed:$seen_tips"
[ "$turn" -ge 4 ] || fail "the training ended after $turn turns, not 4"
[ "$(count "Picture tutorial: page 1 opened")" -ge 1 ] || fail "the slideshow's preview page never opened"
for tip in Tutorial_CombatMove Tutorial_CombatPush Tutorial_CombatEnd; do
  grep -qF "Tip: $tip at" "$log" || fail "the training never showed $tip"
done
# The End Turn tip asks for End Turn: it comes in the player's turn, not after End Turn was pressed.
end_tip_phase=$(awk '/^Battle: .* phase after turn/{phase=$0; sub(/^Battle: /, "", phase); sub(/ phase after.*/, "", phase)}
  /^Tip: Tutorial_CombatEnd at/{print phase; exit}' "$log")
[ "$end_tip_phase" = player ] || fail "the End Turn tip came in the $end_tip_phase phase, not in the player's turn"

# ---- the result window and the island again
wait_for_line "$log" "Victory screen: Continue at" 60 || { shot no_result; fail "the training's result window never showed its Continue"; }
sleep 1
shot result
place=$(awk '/Victory screen: opened/{p=""} /Victory screen: Continue at/{p=$0} END{print p}' "$log" | sed 's/.*Continue at //')
closed=$(count "Victory screen: closed")
tries=0
until [ "$(count "Victory screen: closed")" -gt "$closed" ]; do
  [ $tries -lt 6 ] || { shot result_stuck; fail "the result window's Continue did not close it"; }
  hold_click $place
  wait_more "Victory screen: closed" "$closed" 3 || true
  tries=$((tries + 1))
done
sleep 3
close_tips
# A pilot's card would stand over the map until its Continue; the training raises no level, so
# none should come.
cards=0
while [ "$(count "Pilot news: a card is shown")" -gt "$(count "Pilot news: a card is closed")" ]; do
  [ $cards -lt 6 ] || { shot pilot_news_stuck; fail "a pilot's card did not close"; }
  wait_more "Pilot news: Continue at" "$(count "Pilot news: a card is closed")" 10 || { shot pilot_news_unseen; fail "a pilot's card was not drawn"; }
  [ $cards -eq 0 ] && shot pilot_news
  hold_click $(grep -F "Pilot news: Continue at" "$log" | tail -n1 | sed 's/.*Continue at //')
  sleep 1
  cards=$((cards + 1))
done
[ "$cards" -eq 0 ] || fail "the training brought $cards pilot cards"
[ "$(run_power)" = "$power_before" ] || { shot power_after; fail "the training changed the run's grid"; }
sleep 2
[ "$(pilots_xp)" = "$xp_before" ] || fail "the training changed the pilots' experience: $xp_before -> $(pilots_xp)"
# No tilde in a typed line: it is the console's own key with Shift and would close it mid-line.
[ "$(ask "answer = (Game:GetPawn(0) and Game:GetPawn(1) and Game:GetPawn(2)) and true or false")" = true ] ||
  fail "the squad is not whole after the training"
grep -qF "This timeline is lost" "$log" && fail "the run was lost"
shot back_on_island
echo "training battle played: run power $power_before before and after, $turn turns"

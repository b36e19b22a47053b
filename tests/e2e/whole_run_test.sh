#!/usr/bin/env bash
# A whole run of the sample game played by input alone, from a new profile to the summary after
# the ending. A new profile is made on the first start's profile window; "New Game" opens the
# hangar, a squad is chosen from its list and launched; the first island is clicked on the world map, its office
# closed with its Continue and the training offer declined; then the island's missions are played
# one after another: a region is clicked, its window's deploy picture pressed, the mechs dropped on
# the board and every battle fought with clicks. A chooser loaded into the program
# (tools/run_helper.lua, through the console's script mode) reads the board and names the moves;
# the test makes them with the pointer and the number keys. The console's "win" is never used.
# Between the missions the program is quit and started again: "Continue" brings the run back on
# the island map, and once in the middle of a battle.
#
# Every stage keeps a screenshot in build/screens/run_*.png; each is checked for the null image's
# magenta, every log of the run for script errors and missing pictures or texts, and the run save
# on disk for the stage reached. The last line names the stage reached and the run's length.
#
# The run is played in two halves side by side (about thirteen minutes each, where one after the
# other took twenty-five): this test plays from the new profile until the first island is left,
# and e2e.whole_run_later_test (this script with VORNHOLT_RUN_FROM=first_island and the kept stage
# in tests/e2e/run_kept/) plays from there to the summary after the ending. The kept stage is the
# user folder this half leaves at that point, with its settings, profile and run saves: after its
# first island this half compares what it wrote with the kept stage, file by file and key by key,
# so that the later half never starts from saves the game no longer writes.
set -u
. "$(dirname "$0")/lib.sh"
# Before e2e_begin, which changes into the game folder.
helper="$(cd "$(dirname "$0")/tools" && pwd)/run_helper.lua"
e2e_begin "$@"
screens="$game_dir/../screens"
# The later half names its screenshots and logs apart, as the two play at once.
shots="${VORNHOLT_RUN_SHOTS:-run}"
mkdir -p "$screens" "$user"
rm -f "$screens/${shots}"_[0-9a-z]*.png "$screens/${shots}"_log*.txt
save="$user/profile_Runner/saveData.lua"
started=$(date +%s)
stage_reached="none"
starts=0
trap 'keep_log; echo "stage reached: $stage_reached after $(( $(date +%s) - started )) s"; e2e_cleanup' EXIT
# Combat at the game's highest speed (its own setting): the enemies' pauses are shortest.
printf 'Settings = {\n\t["debug"] = 1,\n\t["speed"] = 1000,\n}\n' > "$user/settings.lua"

# Hundreds of inputs: one xdotool takes them all.
xdo_start
stage() { stage_reached="$1"; echo "stage: $1 at $(( $(date +%s) - started )) s"; }
# The run plays beside its later half and other tests: a click rests and is held longer than the
# shorter tests' so that a busy frame loop still reads it.
click_times="0.2 0.2 0.3"
# Screenshots: the pointer rests in a corner, away from every tooltip; the null image's magenta is
# looked for a little wider than by default (the run's screens show no colour near it), and each
# is followed by the run's look at the log.
shot_prefix="${shots}_" shot_pointer="1275 715 0.3" shot_fuzz=8% shot_check=check_log

# The log must hold no script error and name no missing picture or text.
check_log() {
  local bad
  bad=$(grep -E "^(Image|Text) not found: |Something went wrong in|PANIC: " "$log" | sort -u | head -n 8)
  [ -z "$bad" ] || fail "$1: $bad"
}

start_game() {
  relaunch_game
  # The title's landscape slides in, then its buttons; meanwhile the chooser is loaded.
  sleep 2
  [ "$(console_answer "dofile('$helper')" 30)" = loaded ] || fail "the chooser did not load"
  sleep 1
}


# The island map at 1280 x 720: where to click each region of the first island (its star, or the
# tower grounds well inside their shape, away from the tower mission's star at their edge).
region_point() {
  case "$1" in
    0) echo "420 250" ;; 1) echo "674 222" ;; 2) echo "937 254" ;; 3) echo "398 451" ;;
    4) echo "674 433" ;; 5) echo "949 457" ;; 6) echo "535 565" ;; 7) echo "806 626" ;;
    *) fail "no region $1" ;;
  esac
}
# A pilot who lost a mech or rose a level is announced on a card over the map, after a battle or
# at an island's end; each card closes with its Continue, which the card logs where it stands.
close_pilot_cards() {
  local cards=0
  while [ "$(count "Pilot news: a card is shown")" -gt "$(count "Pilot news: a card is closed")" ]; do
    [ $cards -lt 6 ] || { shot "$1_pilot_news_stuck"; fail "a pilot's card did not close"; }
    wait_more "Pilot news: Continue at" "$(count "Pilot news: a card is closed")" 10 ||
      { shot "$1_pilot_news_unseen"; fail "a pilot's card was not drawn"; }
    [ $cards -eq 0 ] && shot "$1_pilot_news"
    hold_click $(grep -F "Pilot news: Continue at" "$log" | tail -n1 | sed 's/.*Continue at //')
    sleep 1
    cards=$((cards + 1))
  done
}

# Opens a region's window with a click and presses its deploy picture; the battle starts.
open_region() {
  local r="$1" x y before
  close_pilot_cards "${2}"
  before=$(count "Campaign: battle started in region $r")
  deploys_before=$(count "Battle: deployment phase")
  deploy_ready_before=$(count "E2E: the mechs are ready")
  read -r x y <<< "$(region_point "$r")"
  # The window is open when its briefing starts; the battle's own radio lines use the same log line,
  # so only a new one counts. A click while the island still settles is made again.
  click_until "Radio window: briefing" "$x" "$y" "$(count "Radio window: briefing")" 4 4 ||
    { shot no_region_window; fail "region $r did not open its window"; }
  sleep 1
  shot "${2}_region_window"
  click_until "Campaign: battle started in region $r" 860 275 "$before" 4 4 ||
    { shot no_battle; fail "the deploy picture did not start the battle in region $r"; }
}

# Drops the three mechs on free spaces of the deployment zone and confirms. The chooser names the
# free spaces nearest the enemies; each click drops the next mech.
deploy() {
  local name="$1" spots state mine grid
  wait_more "Battle: deployment phase" "$deploys_before" 30 || fail "$name: no deployment"
  # The deployment's banner plays first; the mechs may be dropped once it has gone.
  wait_more "E2E: the mechs are ready" "$deploy_ready_before" 15 || true
  spots=$(ask "E2E.DeploySpots()")
  [ -n "$spots" ] || fail "$name: the chooser named no free space to drop the mechs on"
  state=$(drop_mechs $spots)
  [ -n "$state" ] || fail "$name: the board did not answer in the deployment (spaces: $spots)"
  read -r _ mine _ _ grid <<< "$state"
  [ "$mine" -ge 3 ] || { shot "${name}_deploy_failed"; fail "$name: only $mine mechs were dropped"; }
  # The grid each battle starts with: over a run, what the battles cost it.
  echo "grid: $grid at the start of $name"
  sleep 1
  shot "${name}_deployed"
  hold_click 125 675
}

# A lost run (the grid went dark in a battle) ends the test at once with its cause, rather than
# with a window that does not open later.
check_run_lost() {
  grep -qF "The run is over: lost" "$log" || return 0
  # The picture only: the cause is what the test reports.
  import -window "$win" "$screens/${shots}_$1_run_lost.png" 2>/dev/null || true
  case "$1" in final*) fail "the run was lost in the final mission: $(grep -F "Battle:" "$log" | tail -n 2 | tr '\n' ' ')" ;; esac
  fail "the run was lost: the grid went dark in mission $battles ($1)"
}
# One mech's action as the chooser named it: select, move (when it moves), arm the first weapon
# with its key, click the target. The walk and the shot each keep the board busy; the chooser logs
# its return to rest, and the next step waits for that (a lost click leaves the board at rest: the
# wait ends at its bound and the chooser names the mech again).
act() {
  local mx=$1 my=$2 tx=$3 ty=$4 fx=$5 fy=$6 before
  click_space "$mx" "$my"
  if [ "$mx $my" != "$tx $ty" ]; then
    before=$(settled)
    click_space "$tx" "$ty"
    wait_more "E2E: the board settled" "$before" 5 || true
  fi
  key 1
  before=$(settled)
  click_space "$fx" "$fy"
  wait_more "E2E: the board settled" "$before" 8 || true
}

# The mission-end window's done button shows once the rewards are paid; the window logs its place
# each time it is laid out. It is pressed there (with a pod on the board the first press shows the
# pod panel: its door is opened, and the button pressed again once the contents show).
continue_place() {
  awk '/Victory screen: opened/{p=""} /Victory screen: Continue at/{p=$0} END{print p}' "$log" | sed 's/.*Continue at //'
}
close_mission_end() {
  local name="$1" i=0 place="" tries=0 closed pods opened
  closed=$(count "Victory screen: closed")
  pods=$(count "Victory screen: pod panel shown")
  opened=$(count "Victory screen: pod opened")
  while [ -z "$place" ]; do
    [ $i -lt 600 ] || { shot "${name}_no_done"; fail "$name: the mission-end window's done button never showed"; }
    sleep 0.1; i=$((i + 1))
    place=$(continue_place)
  done
  sleep 1
  shot "${name}_mission_end"
  until [ "$(count "Victory screen: closed")" -gt "$closed" ]; do
    [ $tries -lt 6 ] || { shot "${name}_not_closed"; fail "$name: the mission-end window's done button did not close it"; }
    hold_click $place
    wait_more "Victory screen: closed" "$closed" 3 || true
    if [ "$(count "Victory screen: pod panel shown")" -gt "$pods" ] && [ "$(count "Victory screen: pod opened")" -le "$opened" ]; then
      sleep 0.6
      shot "${name}_pod"
      hold_click 210 275
      wait_more "Victory screen: pod opened" "$opened" 5 || { shot "${name}_pod_shut"; fail "$name: a click on the pod's door did not open it"; }
      sleep 2
    fi
    tries=$((tries + 1))
  done
}

# Plays a battle to its end: every player turn each mech the chooser names acts, then End Turn
# (its question answered Yes when a mech could still act). Waits for the mission-end window and
# closes it with its Continue. With $MID_BATTLE_HOOK set, that command runs once after the first
# turn's actions (it restarts the program and continues the run), and the battle goes on from
# where the continued run stands.
# After a board's battle ends either the mission-end window opens (or the final mission ends the
# run), or a mission in two parts loads its second board. True when a second board comes ($1 and
# $2: the windows opened and the maps loaded before).
second_part_follows() {
  local i=0
  while [ $i -lt 300 ]; do
    [ "$(count "Victory screen: opened")" -gt "$1" ] && return 1
    grep -qF "The run is over" "$log" && return 1
    if [ "$(count "Loading map file")" -gt "$2" ]; then
      # The final mission's end loads boards of its own as the run ends (the ending's among them),
      # a moment before or after the run's end is logged: a map is a second part only when the run
      # goes on past it.
      sleep 2
      grep -qF "The run is over" "$log" && return 1
      [ "$(count "Victory screen: opened")" -gt "$1" ] && return 1
      return 0
    fi
    sleep 0.2; i=$((i + 1))
  done
  return 1
}
fight() {
  local name="$1" over_before turn=0 plan mine ready players hook="${MID_BATTLE_HOOK:-}" victories loads
  victories=$(count "Victory screen: opened")
  loads=$(count "Loading map file")
  over_before=$(count "Battle: over phase")
  players=$(count "Battle: player phase")
  deploy "$name"
  readies=$(count "E2E: the mechs are ready")
  while :; do
    # The enemies' turn: the console stays shut while they act (its keys would reach the battle).
    local i=0
    while [ "$(count "Battle: player phase")" -le "$players" ] && [ "$(count "Battle: over phase")" -le "$over_before" ]; do
      sleep 0.2; i=$((i + 1))
      check_run_lost "$name"
      [ $i -lt 450 ] || { shot "${name}_stuck"; fail "$name: the enemies' turn did not end"; }
    done
    if [ "$(count "Battle: over phase")" -gt "$over_before" ]; then
      # A mission in two parts goes on by itself on its second board, without a deployment: the
      # enemies act first.
      second_part_follows "$victories" "$loads" || break
      loads=$(count "Loading map file")
      over_before=$(count "Battle: over phase")
      turn=0
      name="${name}b"
      sleep 1
      shot "${name}_second_part"
      continue
    fi
    turn=$((turn + 1))
    # The turn's banner plays before the board takes clicks; the mechs may act once it has gone.
    wait_more "E2E: the mechs are ready" "$readies" 15 || true
    [ $turn -eq 1 ] && shot "${name}_turn1"
    ready=""
    for _ in 1 2 3 4 5 6 7; do
      plan=$(next_plan)
      [ -n "$plan" ] || fail "$name: the chooser did not answer"
      [ "$plan" = busy ] && { shot "${name}_busy"; fail "$name: the board did not come to rest"; }
      case "$plan" in none*) ready=${plan#none }; break ;; esac
      act $plan
      [ "$(count "Battle: over phase")" -gt "$over_before" ] && break
    done
    # The board's battle is over: the loop's top tells a second part from the mission's end.
    [ "$(count "Battle: over phase")" -gt "$over_before" ] && continue
    if [ -n "$hook" ]; then
      # The battle is left with the mechs that have acted spent: a continued battle must keep them so.
      local mine_before ready_before
      read -r _ mine_before ready_before _ <<< "$(battle_state)"
      $hook
      hook=""
      # A new log: the continued battle is followed from its own first lines.
      over_before=0
      players=0
      readies=0
      victories=0
      loads=$(count "Loading map file")
      local k=0
      while [ $k -lt 80 ] && [ "$(count "Battle: deployment phase")" = 0 ] && [ "$(count "Battle: player phase")" = 0 ]; do
        sleep 0.1; k=$((k + 1))
      done
      if [ "$(count "Battle: deployment phase")" -gt 0 ]; then
        deploys_before=0
        deploy_ready_before=0
        deploy "$name"
        readies=$(count "E2E: the mechs are ready")
      elif [ "$(count "Battle: player phase")" = 0 ]; then
        # The battle came back in the player's turn without a new phase: it goes on at once.
        read -r _ mine ready _ <<< "$(battle_state)"
        [ "$mine" -gt 0 ] && [ "$mine" = "$mine_before" ] && [ "$ready" = "$ready_before" ] || {
          shot "${name}_not_continued"
          fail "$name: the continued battle is not the one left ($mine units, $ready ready; left with $mine_before, $ready_before)"
        }
        players=-1
      fi
      turn=0
      name="${name}c"
      continue
    fi
    [ -n "$ready" ] || { read -r _ mine ready _ <<< "$(battle_state)"; }
    [ -n "$ready" ] || fail "$name: the board did not answer before End Turn"
    shot "${name}_turn${turn}_done"
    players=$(count "Battle: player phase")
    readies=$(count "E2E: the mechs are ready")
    local ends boxes bx by bw bh presses=0
    ends=$(count "Battle: end of turn phase")
    boxes=$(count "Confirm box: yes at")
    hold_click 125 675
    if [ "$ready" -gt 0 ]; then
      # "Are you sure?": its Yes is pressed where the box logs it once it has opened. On a loaded
      # machine a press that comes while the box still opens is lost (and the enemies' turn never
      # came): it is made again until the turn ends.
      wait_more "Confirm box: yes at" "$boxes" 10 || true
      read -r bx by bw bh <<< "$(grep -F "Confirm box: yes at" "$log" | tail -n1 | sed 's/.*yes at //')"
      [ -n "$bh" ] || { bx=495; by=374; bw=120; bh=40; }
      until [ "$(count "Battle: end of turn phase")" -gt "$ends" ] || [ $presses -ge 4 ]; do
        sleep 0.6
        hold_click $((bx + bw / 2)) $((by + bh / 2))
        wait_more "Battle: end of turn phase" "$ends" 4 || true
        presses=$((presses + 1))
      done
    fi
    [ $turn -lt 8 ] || fail "$name: the battle did not end in 8 turns"
  done
  check_run_lost "$name"
  # The final mission has no mission-end window: the run ends with it.
  grep -qF "The run is over" "$log" && return 0
  wait_more "Victory screen: opened" "$victories" 60 || { shot "${name}_no_end"; fail "$name: no mission-end window"; }
  close_mission_end "$name"
  wait_for_line "$log" "Campaign: missions in regions" 10 || fail "$name: the island did not come back"
  sleep 2
  shot "${name}_back_on_island"
}
# The regions that offer a mission now, from the log's last word on them.
offered() { grep -E "Campaign: (island [0-9]+ entered; )?missions in regions" "$log" | tail -n1 | sed 's/.*regions//'; }

# The next mission the island offers: its region clicked, its battle fought.
play_next() {
  local r
  r=$(offered | awk '{print $1}')
  [ -n "$r" ] || fail "no region offers a mission: $(grep -F "Campaign:" "$log" | tail -n 3)"
  battles=$((battles + 1))
  open_region "$r" "m$battles"
  fight "m$battles"
  stage "mission $battles"
}


# ---- where the run stands between its parts
# After each part the program has quit and flushed its saves; the user folder (settings, profile,
# run saves) is kept in build/screens/run_kept/<part>, with the number of battles fought so far
# beside it (<part>.battles). VORNHOLT_RUN_FROM=<part> starts the run from such a copy with the
# part after it (VORNHOLT_RUN_KEPT names another folder of kept stages), and
# VORNHOLT_RUN_UNTIL=<part> ends it after that part.
kept="$screens/run_kept"
keep_stage() {
  rm -rf "${kept:?}/$1"
  mkdir -p "$kept/$1"
  cp -a "$user/." "$kept/$1/"
  rm -f "$kept/$1/log.txt"
  echo "$battles" > "$kept/$1.battles"
  echo "kept: $1 in $kept/$1"
}
# What a user folder holds, as the kept stage in the sources holds it: the settings, the profile and
# the run saves with their undo points (not the logs, the lock or the backup copies).
stage_files() {
  (cd "$1" && find . -type f \( -name '*.lua' ! -name '*.backup' \) | sort)
}
# A saved file's shape: the keys its outer table holds (["key"] = at the first depth), once each,
# without those that come and go with what a run bought (storage_<n>, store_undo_<n>), and its
# save_version. Deeper keys follow the run's own content (which achievements, which pawns).
save_keys() {
  awk '{
    n = length($0); i = 1
    while (i <= n) {
      c = substr($0, i, 1)
      if (c == "\"") {
        j = i + 1
        while (j <= n && substr($0, j, 1) != "\"") { if (substr($0, j, 1) == "\\") j++; j++ }
        if (depth == 1 && i > 1 && substr($0, i - 1, 1) == "[" && substr($0, j + 1, 3) == "] =") print substr($0, i + 1, j - i - 1)
        i = j + 1; continue
      }
      if (c == "{") depth++; else if (c == "}") depth--
      i++
    }
  }' "$1" | grep -vE '^(storage|store_undo)_[0-9]+$' | sort -u
  grep -oE '\["save_version"\] = [0-9]+' "$1" | head -n 1
}
# The kept stage in the sources must be what the game writes today at that point: the same files,
# in each the same outer keys and the same save version. A difference fails with the way to renew
# the kept stage.
check_kept_stage() {
  local part="$1" ours="$kept/$1" theirs="$2/$1" f diff
  local renew="renew it: rm -rf $theirs && cp -a $ours $theirs && cp $ours.battles $2/ && find $theirs -name '*.backup' -o -name '*.txt' -o -name '*.lock' | xargs rm -f"
  [ -d "$theirs" ] || fail "no kept stage $theirs in the sources"
  diff=$(diff <(stage_files "$theirs") <(stage_files "$ours")) ||
    fail "the kept stage $theirs holds other files than the game wrote (< kept, > written):
$diff
$renew"
  for f in $(stage_files "$ours"); do
    diff=$(diff <(save_keys "$theirs/$f") <(save_keys "$ours/$f")) ||
      fail "the kept stage's $f differs in its keys from what the game wrote (< kept, > written):
$diff
$renew"
  done
  echo "the kept stage $theirs has the files and keys the game wrote at $part"
}
# The title's Continue (a press while the title still slides in only ends its slide).
press_continue() { click_until "Campaign: run loaded from" 150 232 0 4 4; }
# The run comes back on the title's Continue; the log names where it stands.
start_and_continue() {
  local expect="$1"
  start_game
  shot "$2_title"
  press_continue || fail "Continue did not load the run ($2)"
  line=$(grep -F "Campaign: run loaded from" "$log" | tail -n1)
  echo "$line" | grep -qF "$expect" || fail "the run came back elsewhere: $line (not $expect)"
  sleep 2
  shot "$2_continued"
}

# ---- the end of an island: the pilots' cards, the reward, the island window with the store (and
# the upgrade screen when $2 is set), and the leave button: the island is secured.
island_end() {
  local n="$1"
  wait_for_line "$log" "Campaign: battle won; island turn 5" 1 || wait_for_line "$log" "Campaign: battle lost; island turn 5" 1 ||
    fail "island $n: the tower battle did not end the island's turns: $(grep -F "island turn" "$log" | tail -n 2)"
  sleep 2
  close_pilot_cards "i${n}"
  if grep -qF "Squad: island quest achieved" "$log"; then
    # The window's first step speaks the office's line; its Continue shows the three rewards, and
    # a click on one claims it: grid power first (a lost grid ends the run, and the final mission
    # still lies ahead), else the first that can be had.
    wait_for_line "$log" "Reward window: step 0, Continue at" 20 || { shot "i${n}_no_reward_window"; fail "the earned reward's window did not open"; }
    sleep 1.5
    shot "i${n}_reward_window"
    hold_click $(grep -F "Reward window: step 0, Continue at" "$log" | tail -n1 | sed 's/.*Continue at //')
    wait_for_line "$log" "Reward window: reward 2 at" 10 || { shot "i${n}_reward_window_stuck"; fail "the reward window's Continue did not show the rewards"; }
    sleep 0.5
    shot "i${n}_reward_choice"
    for r in 2 0 1; do
      hold_click $(grep -F "Reward window: reward $r at" "$log" | tail -n1 | sed 's/.*at //')
      wait_for_line "$log" "Reward window: reward $r claimed" 3 && break
    done
    grep -qF "claimed" "$log" || { shot "i${n}_reward_not_claimed"; fail "no click on a reward claimed it"; }
    sleep 2
    stage "island $n reward"
  fi
  read -r store_x store_y leave_x leave_y _ _ tab_x tab_y <<< "$(ask "E2E.IslandPlaces()")"
  [ -n "$tab_y" ] || fail "the chooser did not name the island window's buttons"
  shot "i${n}_island_window"
  stage "island $n window"

  # The store: opened by its button, closed by a click beside its panels. A player with a
  # weakened grid spends reputation on power (the last supply, a star each): a lost grid ends the
  # run. The first island's store must sell it; later ones may be out of it, or the grid full.
  local opened before bought
  opened=$(count "Store: opened")
  hold_click "$store_x" "$store_y"
  wait_more "Store: opened" "$opened" 10 || { shot "i${n}_no_store"; fail "the island window's store button did not open the store"; }
  sleep 1.5
  shot "i${n}_store"
  before=$(count "Store: bought")
  bought=$before
  for _ in 1 2 3; do
    hold_click 912 205
    wait_more "Store: bought" "$bought" 2 || break
    bought=$(count "Store: bought")
  done
  [ "$bought" -gt "$before" ] || [ -z "${2:-}" ] || { shot "i${n}_store_nothing_bought"; fail "a click on the store's power bought nothing"; }
  shot "i${n}_store_bought"
  local closed
  closed=$(count "Store: closed")
  hold_click 640 700
  wait_more "Store: closed" "$closed" 5 || { shot "i${n}_store_not_closed"; fail "a click beside the store did not close it"; }
  sleep 1
  stage "island $n store"

  if [ -n "${2:-}" ]; then
    # The upgrade screen: the first mech's tab opens it, a click beside it closes it.
    local tabs
    tabs=$(count "Sliding window: tab 0 opened")
    hold_click "$tab_x" "$tab_y"
    wait_more "Sliding window: tab 0 opened" "$tabs" 10 || { shot no_upgrade; fail "the first mech's tab did not open the upgrade screen"; }
    sleep 1.5
    shot "i${n}_upgrade_screen"
    # A click beside its panels (the storage stands at the right) closes it.
    hold_click 560 690
    sleep 1.5
    shot "i${n}_upgrade_screen_closed"
    stage "upgrade screen"
  fi

  # Leaving: its question answered Yes. A profile's newly unlocked island is announced on a
  # notice that closes with a click beside it.
  hold_click "$leave_x" "$leave_y"
  sleep 0.8
  grep -qF "Campaign: mech test started" "$log" && { shot "i${n}_mech_test"; fail "the leave button's click reached the upgrade screen's mech test"; }
  shot "i${n}_leave_question"
  # Yes stands lower when the question warns of reputation left unspent (a line more).
  hold_click 555 424
  wait_for_line "$log" "Campaign: island $n secured" 3 || hold_click 555 394
  wait_for_line "$log" "Campaign: island $n secured" 10 || { shot "i${n}_not_left"; fail "the leave button did not secure island $n"; }
  sleep 2
  shot "i${n}_world_after_island"
  hold_click 640 700
  sleep 1.5
  close_picture_tutorial "picture_tutorial_after_island_$n" 965 545
  stage "island $n secured"
}

# An island's missions after its first: the rest of its four, then the tower's.
# The island's turn: its finished battles, from this start's log (a battle's end, or the load).
island_turn() {
  grep -oE "Campaign: battle (won|lost); island turn [0-9]+|Campaign: run loaded from .*, turn [0-9]+" "$log" | tail -n1 | grep -oE "[0-9]+$"
}
island_missions() {
  local n="$1" tower
  while [ "$(island_turn)" -lt 4 ]; do
    play_next
  done
  wait_for_line "$log" "Campaign: the tower mission waits in region" 30 || fail "no tower mission after the fourth battle: $(grep -F "Campaign:" "$log" | tail -n 3)"
  tower=$(grep -F "Campaign: the tower mission waits in region" "$log" | tail -n1 | awk '{print $NF}')
  sleep 2
  battles=$((battles + 1))
  open_region "$tower" "m$battles"
  fight "m$battles"
  stage "island $n tower mission"
}

# ---- part 1: the first start, a new profile, the hangar, the launch, the first island's first
# mission; the program quits.
part_first_mission() {
  start_game
  wait_for_line "$log" "Profile selector: opened, no profile is chosen" 10 || fail "the first start did not open the profile window"
  shot 01_profiles
  # Its empty slot, then the name field of the new-profile view; the name typed, Create pressed.
  # On a machine loaded past its cores the window can still be taking its first frames: when the
  # picture did not change at all, the clicks were lost and are made once more.
  local try
  for try in 1 2; do
    hold_click 590 230
    hold_click 667 290
    for _ in 1 2 3 4 5 6 7 8; do key BackSpace; done
    xdotool type --window "$win" --delay 40 -- "Runner"
    sleep 0.3
    shot 02_new_profile keep
    cmp -s "$screens/${shots}_01_profiles.png" "$screens/${shots}_02_new_profile.png" || break
    echo "the profile window took no click (try $try)"
    sleep 2
  done
  # Create, pressed again when the first press is lost on a loaded machine (the whole run has no
  # second try).
  click_until "profile_Runner/profile.lua... Ok" 792 488 "" 3 10 || fail "Create did not make the profile"
  sleep 1
  shot 03_title
  stage title

  new_game_to_hangar
  sleep 1
  shot 04_hangar
  # "Change Squad", then the first squad's card.
  hold_click 900 665
  sleep 0.5
  shot 05_squad_list
  click_until "Hangar: squad 0 chosen" 380 232 0 4 4 || { shot no_squad_chosen; fail "no squad was chosen"; }
  stage hangar
  local tries=0
  until grep -qF "Advanced options: start at" "$log"; do
    [ $tries -lt 5 ] || fail "Start did not open the advanced options"
    sleep 1
    hold_click 1005 67
    wait_for_line "$log" "Advanced options: start at" 3 || true
    tries=$((tries + 1))
  done
  shot 06_launch_options
  read -r sx sy < <(grep -F "Advanced options: start at" "$log" | tail -n1 | sed 's/.*start at //')
  hold_click "$sx" "$sy"
  wait_for_line "$log" "Campaign: new run" 20 || fail "the launch did not start a run"
  sleep 3
  shot 07_world
  stage launch

  hold_click 360 210
  wait_for_line "$log" "Campaign: island 0 entered" 10 || fail "a click on the first island did not enter it"
  wait_for_line "$log" "Office: opened" 10 || fail "the office did not greet the squad"
  sleep 1.5
  shot 08_office
  hold_click 840 565
  wait_for_line "$log" "Office: closed" 5 || fail "the office's Continue did not close it"
  # A new profile's first island offers the training battle: its third row skips it and every
  # other tutorial.
  wait_for_line "$log" "Squad: the training battle is offered" 20 || fail "the first island did not offer the training battle"
  sleep 1
  shot 09_training_offer
  answer_training_offer 450 425
  sleep 1
  shot 10_island
  stage island

  play_next
  [ "$(grep -cF "Campaign: battle won; island turn 1" "$log")" -eq 1 ] || grep -qF "Campaign: battle lost; island turn 1" "$log" ||
    fail "the first battle did not count"
  sleep 1
  quit_game 30
  [ -f "$save" ] || fail "no run save after the first mission"
  grep -qF '["island"] = 0, ' "$save" || fail "the save is not on the first island"
  grep -qF '["turn"] = 1, ' "$save" || fail "the save does not hold island turn 1"
}

# ---- part 2: Continue on the island map; the second mission left in its middle and continued;
# the island's other missions and its tower; the island's end with the store and the upgrade
# screen; the island left. The program quits in the world view.
leave_mid_battle() {
  shot m2_left_mid_battle
  quit_game 30
  start_game
  press_continue || fail "Continue did not load the run left in a battle"
  sleep 3
  shot m2_continued
}
part_first_island() {
  start_and_continue "island 0, turn 1" 11
  stage "continued on the island"
  MID_BATTLE_HOOK=leave_mid_battle play_next
  stage "continued after leaving a battle"
  island_missions 0
  island_end 0 store
  quit_game 30
  [ -f "$save" ] || fail "no run save after the first island"
  grep -qF '["sector"] = 1, ' "$save" || fail "the save does not hold one secured island: $(grep -o '\["sector"\] = [0-9-]*' "$save" | head -n 1)"
}

# ---- part 3: Continue in the world view; the second island entered and its first two missions
# played. The program quits on the island map.
part_second_island() {
  start_and_continue "world view" 20
  local entered second
  entered=$(count "entered; missions in regions")
  for at in "900 210" "330 545" "915 540"; do
    hold_click $at
    wait_more "entered; missions in regions" "$entered" 4 && break
  done
  second=$(grep -E "Campaign: island [1-3] entered" "$log" | tail -n1 | sed 's/.*island \([0-9]\).*/\1/')
  [ -n "$second" ] || { shot no_second_island; fail "no click on the world map entered a second island"; }
  wait_for_line "$log" "Office: opened" 10 || fail "the second island's office did not greet the squad"
  sleep 1.5
  shot 21_second_office
  hold_click 840 565
  wait_for_line "$log" "Office: closed" 5 || fail "the second office's Continue did not close it"
  sleep 1.5
  shot 22_second_island
  stage "second island"
  play_next
  play_next
  quit_game 30
  grep -qF "[\"island\"] = $second, " "$save" || fail "the save is not on the second island: $(grep -o '\["island"\] = [0-9-]*' "$save" | head -n 3)"
  grep -qF '["turn"] = 2, ' "$save" || fail "the save does not hold the second island's turn 2"
  grep -qF '["iBattleRegion"]' "$save" && fail "the save still holds a battle under way"
}

# ---- part 4: Continue on the second island; its last two missions and its tower; the island's
# end; the island left. With two islands secured the final mission waits in the world view.
part_second_island_end() {
  start_and_continue ", turn 2" 30
  second=$(grep -F "Campaign: run loaded from" "$log" | tail -n1 | sed 's/.*(island \([0-9-]*\),.*/\1/')
  island_missions "$second"
  island_end "$second"
  quit_game 30
  grep -qF '["sector"] = 2, ' "$save" || fail "the save does not hold two secured islands: $(grep -o '\["sector"\] = [0-9-]*' "$save" | head -n 1)"
}

# ---- part 5: Continue in the world view; the final island's mission in its two parts; the ending
# and the credits; the game-over summary, where a pilot is carried into the next run.
part_final() {
  start_and_continue "world view" 40
  sleep 1
  close_picture_tutorial picture_tutorial_final 965 545
  # The final island sits between the four; the middle of its left half is its own.
  hold_click 650 420
  wait_for_line "$log" "Radio window: briefing" 10 || { shot no_final_window; fail "the final island did not open its mission"; }
  sleep 1
  shot 41_final_window
  deploys_before=$(count "Battle: deployment phase")
  deploy_ready_before=$(count "E2E: the mechs are ready")
  click_until "Campaign: battle started in region 20" 860 275 0 4 4 || { shot no_final_battle; fail "the deploy picture did not start the final battle"; }
  battles=$((battles + 1))
  fight final
  stage "final mission"
  wait_for_line "$log" "The run is over: won" 30 || { shot final_not_won; fail "the final mission did not win the run: $(grep -F "Battle:" "$log" | tail -n 3)"; }
  wait_for_line "$log" "Game over summary: won" 10 || fail "no game-over summary after the won run"
  # The ending: the island (4 s), the explosion (4.5 s, 5 s), then the victory text rises for 10 s;
  # a press before its end does nothing, a press after it rolls the credits, another ends them.
  sleep 2.5
  shot 42_ending_island
  wait_for_line "$log" "Ending: state 1" 10 || { shot ending_stuck; fail "the ending did not leave the island"; }
  sleep 2.5
  shot 43_ending_space
  wait_for_line "$log" "Ending: state 3" 15 || { shot ending_stuck; fail "the ending's victory text never came"; }
  key space
  [ "$(count "Ending: the credits roll")" = 0 ] || fail "a key rolled the credits before the victory text was read"
  sleep 10
  shot 44_ending_victory_text
  local presses=0
  until [ "$(count "Ending: the credits roll")" -gt 0 ]; do
    [ $presses -lt 5 ] || { shot credits_not_started; fail "a key did not start the credits"; }
    key space
    sleep 1
    presses=$((presses + 1))
  done
  sleep 8
  shot 45_credits
  key space
  wait_for_line "$log" "Ending: finished" 5 || { shot credits_not_ended; fail "a key did not end the credits"; }
  sleep 1.5
  shot 46_game_over_summary
  stage "ending and credits"
  # The summary's first pilot goes on to the next run: its slots (122 wide, 140 apart, 125 for more
  # than five) stand centred under the heading. Without pilots any press goes back to the title.
  local pilots spacing
  pilots=$(grep -F "Game over summary: won," "$log" | tail -n1 | sed 's/.*won, \([0-9]*\) pilots.*/\1/')
  if [ "$pilots" -gt 0 ]; then
    spacing=140; [ "$pilots" -gt 5 ] && spacing=125
    hold_click $((640 - spacing * pilots / 2 + 61)) 300
    wait_for_line "$log" "carried into the next run" 5 || { shot pilot_not_carried; fail "a click on the summary's first pilot did not carry it on"; }
    wait_for_line "$log" "Hangar: opened with squad" 10 || fail "the summary did not go on to the hangar"
    sleep 1.5
    shot 47_next_hangar
  else
    hold_click 640 360
    wait_for_line "$log" "Game over summary: back to the title screen" 5 || fail "a press on the summary without pilots did not go back to the title"
    sleep 1.5
    shot 47_title_after_run
  fi
  stage "game-over summary"
  quit_game 30
  [ -f "$save" ] && fail "the run save outlived the won run"
  local profile="$user/profile_Runner/profile.lua"
  if [ "$pilots" -gt 0 ]; then
    grep -qF '["last_end"] = 1' "$profile" || fail "the profile does not keep the carried pilot's won run"
  fi
  grep -qF '["unlocked_island"] = 2' "$profile" || fail "the profile does not hold two unlocked islands"
}

parts="first_mission first_island second_island second_island_end final"
from="${VORNHOLT_RUN_FROM:-}"
until="${VORNHOLT_RUN_UNTIL:-}"
source_kept="${VORNHOLT_RUN_KEPT:-$kept}"
battles=0
for named in "$from" "$until"; do
  [ -z "$named" ] && continue
  case " $parts " in *" $named "*) ;; *) fail "VORNHOLT_RUN_FROM/UNTIL names no part: $named (one of: $parts)" ;; esac
done
if [ -n "$from" ]; then
  [ -d "$source_kept/$from" ] || fail "no kept stage $source_kept/$from: run the whole test first"
  cp -a "$source_kept/$from/." "$user/"
  battles=$(cat "$source_kept/$from.battles" 2>/dev/null || echo 0)
  echo "starting from the kept stage $source_kept/$from after $battles battles"
fi
skipping=${from:+1}
for p in $parts; do
  if [ -n "$skipping" ]; then
    [ "$p" = "$from" ] && skipping=""
    continue
  fi
  "part_$p"
  keep_stage "$p"
  if [ "$p" = "$until" ]; then
    # Where the later half starts: the kept stage in the sources (VORNHOLT_RUN_CHECK_KEPT) must be
    # what the game wrote here.
    [ -z "${VORNHOLT_RUN_CHECK_KEPT:-}" ] || check_kept_stage "$p" "$VORNHOLT_RUN_CHECK_KEPT"
    break
  fi
done
echo "PASS: stage reached: $stage_reached after $(( $(date +%s) - started )) s"

#!/usr/bin/env bash
# The battle rules (game/board/, game/units/, and the enemy planner in game/battle/EnemyAI.*)
# report what happened through the board's listener (game/board/BattleFeedback.h); they play no
# sound, shake nothing with a rumble, rumble no pad, count no achievement, reach no profile or quest,
# and raise no game event, named counter, tutorial tip, voice line or career statistic themselves,
# so that a board nobody listens to (a preview's) changes nothing of the game. The run's power grid
# (game/board/PowerBar.*) and the pilots' and mechs' records, which also change off the board,
# report the same way to the listener their owner or caller hands them. Nor do they ask who listens: what a rule
# decides depends on the board (Board::IsPreview), never on its listener, and never on the game's
# own mutes (the console's "popups" flag, the sound mute): a rule reports, the voice-line dispatch
# and the sound layer drop what is muted, and a preview is silent by its board's flag. This fails on
# any rule file that calls those functions or reads those mutes. The files below are no battle rules
# and are left out, each with its reason.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# file: why it may call them
declare -A outside=(
  [game/board/GameEvents.h]="the game-event bus itself, which the screens and the campaign raise on"
  [game/board/GameEvents.cpp]="the game-event bus itself, which the screens and the campaign raise on"
  [game/board/VoiceEvents.h]="the voice-line dispatch itself, which the board's listener calls"
  [game/board/VoiceEvents.cpp]="the voice-line dispatch itself, which the board's listener calls"
)

pattern='\b(TriggerVoiceEvent|Shake|StartShake|RumbleForShake|IsListened|PlaySound|PlaySoundWithParam|PlayExclusiveSound|StartLoopedSound|StopLoopedSound|SetAmbience|GamepadRumble|GamepadRumbleByName|UpdateTracker|AddToCounter|SetCounter|ResetCounter|Unlock|AddGameEvent|AddNamedEvent|ShowTutorial|MarkTutorialSeen|RemoveMapTipsAt|TriggerActionVoice|OnKill|OnDamage|OnPilotDeath|GetProfile)[[:space:]]*\(|QuestTracker::|ExclusiveSoundInstance|achievement_tracker|stat_tracker|\bs_bPopupsDisabled\b|\bSoundSuppressed\b'

bad=0
while IFS= read -r match; do
  file="${match%%:*}"
  [ -n "${outside[$file]:-}" ] && continue
  # A rule object's own shake, declared or defined, is no call: its body trembles and reports.
  [[ "${match#*:*:}" =~ void[[:space:]]+([A-Za-z_]+::)?(Start)?Shake[[:space:]]*\( ]] && continue
  # Nor is the script line a weapon writes for the board to run: it reaches the board's own.
  [[ "${match#*:*:}" =~ \"Board:StartShake\( ]] && continue
  echo "feedback check: $match"
  bad=1
done < <(grep -rnE "$pattern" game/board game/units game/battle/EnemyAI.cpp game/battle/EnemyAI.h \
           --include='*.cpp' --include='*.h' || true)

# The engine's shaker rumbles the pad itself, and the board and the units are built on it. The
# script binding reaches them for the scripts' rules ("Board:StartShake"), so it shakes a board or a
# unit through the board's own Shake, which trembles and reports; it never calls the shaker's
# (StartShake, or Shake named through Shaker::), which would rumble past the listener.
while IFS= read -r match; do
  echo "feedback check: $match (the script binding shakes through the board's Shake, which reports)"
  bad=1
done < <(grep -rnE '(\.|->)StartShake[[:space:]]*\(|Shaker::(Start)?Shake[[:space:]]*\(' game/scriptapi \
           --include='*.cpp' --include='*.h' || true)

for file in "${!outside[@]}"; do
  if [ ! -f "$file" ] || ! grep -qE "$pattern" "$file"; then
    echo "feedback check: $file is left out but calls none of them any more: remove its line"
    bad=1
  fi
done

if [ "$bad" -ne 0 ]; then
  echo "feedback check: FAILED (a rule reports through the board's listener; see game/board/BattleFeedback.h)"
  exit 1
fi
echo "feedback check: no battle rule plays a sound, shakes with a rumble, speaks, asks who listens, reads a mute, counts or raises a game event itself (${#outside[@]} file(s) left out)"

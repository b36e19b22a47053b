#!/usr/bin/env bash
# The battle rules (game/board/, game/units/, and the enemy planner in game/battle/EnemyAI.*)
# report what happened through the board's listener (game/board/BattleFeedback.h); they play no
# sound, shake nothing with a rumble, rumble no pad, count no achievement, reach no profile or quest,
# and raise no game event, named counter, tutorial tip, voice line or career statistic themselves,
# so that a board nobody listens to (a preview's) changes nothing of the game. The run's power grid
# (game/board/PowerBar.*) and the pilots' and mechs' records, which also change off the board,
# report the same way to the listener their owner or caller hands them. Nor do they ask who listens: what a rule
# decides depends on the board (Board::IsPreview), never on its listener. This fails on any rule
# file that calls those functions. The files below are no battle rules and are left out, each with
# its reason.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# file: why it may call them
declare -A outside=(
  [game/board/BoardRender.cpp]="drawing: the turn-order list's hover sound is the screen's"
  [game/board/GameEvents.h]="the game-event bus itself, which the screens and the campaign raise on"
  [game/board/GameEvents.cpp]="the game-event bus itself, which the screens and the campaign raise on"
  [game/board/VoiceEvents.h]="the voice-line dispatch itself, which the board's listener calls"
  [game/board/VoiceEvents.cpp]="the voice-line dispatch itself, which the board's listener calls"
)

pattern='\b(TriggerVoiceEvent|Shake|RumbleForShake|IsListened|PlaySound|PlaySoundWithParam|PlayExclusiveSound|StartLoopedSound|StopLoopedSound|SetAmbience|GamepadRumble|GamepadRumbleByName|UpdateTracker|AddToCounter|SetCounter|ResetCounter|Unlock|AddGameEvent|AddNamedEvent|ShowTutorial|MarkTutorialSeen|RemoveMapTipsAt|TriggerActionVoice|OnKill|OnDamage|OnPilotDeath|GetProfile)[[:space:]]*\(|QuestTracker::|ExclusiveSoundInstance|achievement_tracker|stat_tracker'

bad=0
while IFS= read -r match; do
  file="${match%%:*}"
  [ -n "${outside[$file]:-}" ] && continue
  # The board's shake slot, declared or defined, is no call: its body trembles and reports.
  [[ "${match#*:*:}" =~ void[[:space:]]+([A-Za-z_]+::)?Shake[[:space:]]*\( ]] && continue
  echo "feedback check: $match"
  bad=1
done < <(grep -rnE "$pattern" game/board game/units game/battle/EnemyAI.cpp game/battle/EnemyAI.h \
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
echo "feedback check: no battle rule plays a sound, shakes with a rumble, speaks, asks who listens, counts or raises a game event itself (${#outside[@]} file(s) left out)"

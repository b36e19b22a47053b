#!/usr/bin/env bash
# Lists every include that runs against the layers and fails when there is one.
#   platform/                                  includes only platform/
#   engine/ Utilities/ imgui/ (the engine)     includes the engine and platform/
#   game/                                      includes the game, the engine and platform/
# Inside game/ the folders stand in one order, each including only its own and the ones below it:
#   board/ units/     the battle's rules and its units: one layer, as a board holds units and a
#                     unit acts on its board; the run's power grid (board/PowerBar.h) is one of
#                     them, and so are the run's records the rules read (the effects and their
#                     applier, the corporation, the rules' run state: units/RulesContext.h),
#                     and the script environment every folder runs in (units/ActiveLua.h, the
#                     class; the script binding builds and defines it).
#   view/             the battle's look: the board's and the units' drawing (the state the rules
#                     hold and wait on, a shot's flight or the weather's drops, stays with them;
#                     a rule class's drawing member may be defined here, as the include runs down)
#   profile/          the player's records, achievements and trackers
#   hud/              the battle's and the map's widgets; the grid's bar (PowerBarView) draws the
#                     grid and does nothing else
#   hangar/ events/ battle/ menus/   the screens, in this order
#   campaign/         the run and the program's game object, which hold the screens
#   scriptapi/        the script binding, which reaches everything
# A file is ranked by its folder alone.
# engine/core/main.cpp is the program's top (it links the game) and may include anything of the
# program; nothing of the program includes tests/ or tools/. Crossings still to be removed are
# listed in tools/layers/exceptions.txt.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
exceptions="tools/layers/exceptions.txt"

# The layer of a path, in $layer (set, not printed: the loop below runs for every include of the
# program, and a subshell for each took minutes on a busy machine).
layer_of() {
  case "$1" in
    platform/*) layer=0 ;;
    engine/* | Utilities/* | imgui/*) layer=1 ;;
    game/*) layer=2 ;;
    tests/* | tools/*) layer=9 ;;
    *) layer=-1 ;;
  esac
}

# The rank of a game/ header or source in the game folders' order, in $rank; empty outside game/.
game_rank() {
  rank=""
  case "$1" in
    game/board/* | game/units/*) rank=1 ;;
    game/view/*) rank=2 ;;
    game/profile/*) rank=3 ;;
    game/hud/*) rank=4 ;;
    game/hangar/*) rank=5 ;;
    game/events/*) rank=6 ;;
    game/battle/*) rank=7 ;;
    game/menus/*) rank=8 ;;
    game/campaign/*) rank=9 ;;
    game/scriptapi/*) rank=10 ;;
    game/*) rank=11 ;;
  esac
}

declare -A listed=()
if [ -f "$exceptions" ]; then
  while IFS= read -r line; do
    line="${line%%#*}"
    line="$(echo "$line" | sed 's/[[:space:]]*$//; s/^[[:space:]]*//')"
    [ -n "$line" ] && listed["$line"]=1
  done <"$exceptions"
fi

declare -A seen=()
bad=0
while IFS= read -r match; do
  file="${match%%:*}"
  rest="${match#*:}"
  rest="${rest#*:}"
  [[ "$rest" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]*)\" ]] || continue
  header="${BASH_REMATCH[1]}"
  [ -n "$header" ] || continue
  [ "$file" = engine/core/main.cpp ] && continue
  layer_of "$file"; from=$layer
  layer_of "$header"; to=$layer
  [ "$to" -ge 0 ] || continue
  reason="a lower layer includes a higher one"
  if [ "$to" -eq 2 ] && [ "$from" -eq 2 ]; then
    game_rank "$file"; from=$rank
    game_rank "$header"; to=$rank
    reason="a game folder includes one above it"
  fi
  if [ "$to" -gt "$from" ]; then
    key="$file -> $header"
    if [ -n "${listed[$key]:-}" ]; then
      seen["$key"]=1
    else
      echo "layer check: $key ($reason)"
      bad=1
    fi
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' platform engine Utilities imgui game \
           --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' || true)

for key in "${!listed[@]}"; do
  if [ -z "${seen[$key]:-}" ]; then
    echo "layer check: $key is listed in $exceptions but no longer found: remove its line"
    bad=1
  fi
done

# The game names the script environment of every call it makes: the helpers that reach the global
# environment unnamed are for the engine's own sources, so no header and nothing of game/ includes them.
while IFS= read -r match; do
  echo "layer check: ${match%%:*} includes engine/script/GlobalLuaCall.h (pass the script environment instead)"
  bad=1
done < <(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"engine/script/GlobalLuaCall\.h"' game platform engine Utilities imgui \
           --include='*.h' --include='*.hpp' --include='*.inl' --include='*.cpp' | grep -E '^game/|\.(h|hpp|inl)$' || true)

# The battle and the screens run in the script environment they are handed, so that a test can hand
# them one of its own: the program's one environment is named only where it is declared (with its
# class) and where the game owns it and hands it over (the script binding and the game object).
active_lua_named_here() {
  case "$1" in
    game/units/ActiveLua.h | game/scriptapi/* | game/campaign/Game.h | game/campaign/Game.cpp | \
      game/campaign/GameSetup.h | game/campaign/GameSetup.cpp) return 0 ;;
  esac
  return 1
}
while IFS= read -r file; do
  active_lua_named_here "$file" && continue
  echo "layer check: $file names g_ActiveLua (hand it the script environment it runs in instead)"
  bad=1
done < <(grep -rlw g_ActiveLua game --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' 2>/dev/null || true)

if [ "$bad" -ne 0 ]; then
  echo "layer check: FAILED (platform -> engine -> game, and the game folders' order; see tools/check_layers.sh)"
  exit 1
fi
echo "layer check: no include runs against the layers (${#listed[@]} listed exception(s))"

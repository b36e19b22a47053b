#!/usr/bin/env bash
# The layer check on a small tree of its own: an include up the game folders' order fails it with
# the include named, includes down the order pass, a header is ranked by its folder alone, and a
# listed exception passes until its include is gone.
set -euo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/tools/layers" "$tree/game/board" "$tree/game/units" "$tree/game/view" "$tree/game/campaign" \
  "$tree/game/hud" "$tree/game/profile" "$tree/game/events" "$tree/engine/core" "$tree/platform" "$tree/Utilities" "$tree/imgui"
cp "$check" "$tree/tools/check_layers.sh"
: > "$tree/tools/layers/exceptions.txt"
fail() { echo "FAIL: $*"; exit 1; }

# Down the order only.
echo '#include "game/board/Board.h"' > "$tree/game/campaign/GameMap.cpp"
echo '#include "game/board/PowerBar.h"' > "$tree/game/units/Pawn.cpp"
echo '#include "game/board/PowerBar.h"' > "$tree/game/events/Store.cpp"
# The battle's look draws the rules' state, and the widgets and the profile's screens above it draw
# the look's pictures.
printf '%s\n' '#include "game/board/Board.h"' '#include "game/units/Pawn.h"' > "$tree/game/view/SpaceDraw.cpp"
echo '#include "game/view/TipImage.h"' > "$tree/game/hud/PawnBox.cpp"
echo '#include "game/view/SpaceDraw.h"' > "$tree/game/profile/Portrait.cpp"
out="$(bash "$tree/tools/check_layers.sh" 2>&1)" || fail "an include down the order failed the check: $out"

# Up the order: the board reaching the campaign's screen or the grid's bar, the hud reaching a screen,
# a unit reaching a record that stands in the campaign's folder, the rules reaching their own look,
# the look reaching the player's records or a widget.
echo '#include "game/campaign/GameMap.h"' > "$tree/game/board/Board.cpp"
echo '#include "game/hud/PowerBarView.h"' > "$tree/game/board/BoardSpace.cpp"
echo '#include "game/events/Store.h"' > "$tree/game/hud/Bar.cpp"
echo '#include "game/campaign/Effect.h"' > "$tree/game/units/Pilot.h"
echo '#include "game/scriptapi/ActiveLua.h"' > "$tree/game/units/Weapon.cpp"
echo '#include "game/view/WeaponTooltip.h"' > "$tree/game/units/RulesContext.cpp"
echo '#include "game/view/WeaponAnimationDraw.h"' > "$tree/game/board/BoardUpdate.cpp"
printf '%s\n' '#include "game/profile/Profile.h"' '#include "game/hud/PawnBox.h"' > "$tree/game/view/PawnDraw.cpp"
if out="$(bash "$tree/tools/check_layers.sh" 2>&1)"; then fail "an include up the game folders' order passed: $out"; fi
for expected in "game/board/Board.cpp -> game/campaign/GameMap.h" "game/board/BoardSpace.cpp -> game/hud/PowerBarView.h" \
  "game/hud/Bar.cpp -> game/events/Store.h" "game/units/Pilot.h -> game/campaign/Effect.h" \
  "game/units/Weapon.cpp -> game/scriptapi/ActiveLua.h" "game/units/RulesContext.cpp -> game/view/WeaponTooltip.h" \
  "game/board/BoardUpdate.cpp -> game/view/WeaponAnimationDraw.h" "game/view/PawnDraw.cpp -> game/profile/Profile.h" \
  "game/view/PawnDraw.cpp -> game/hud/PawnBox.h"; do
  grep -qF "$expected (a game folder includes one above it)" <<<"$out" || fail "not named: $expected; output: $out"
done

# Listed, they pass; a listed include that is gone fails.
printf '%s\n' "game/board/Board.cpp -> game/campaign/GameMap.h" "game/board/BoardSpace.cpp -> game/hud/PowerBarView.h" \
  "game/hud/Bar.cpp -> game/events/Store.h" "game/units/Pilot.h -> game/campaign/Effect.h" > "$tree/tools/layers/exceptions.txt"
rm "$tree/game/units/Weapon.cpp" "$tree/game/units/RulesContext.cpp" "$tree/game/board/BoardUpdate.cpp" \
  "$tree/game/view/PawnDraw.cpp"
out="$(bash "$tree/tools/check_layers.sh" 2>&1)" || fail "listed exceptions failed the check: $out"
rm "$tree/game/hud/Bar.cpp"
if out="$(bash "$tree/tools/check_layers.sh" 2>&1)"; then fail "a listed include that is gone passed"; fi
grep -qF "no longer found" <<<"$out" || fail "the gone exception is not named: $out"
# The program's script environment: named by the script binding and the game object, it passes;
# named by a screen, it fails with the file named.
printf '%s\n' "game/board/Board.cpp -> game/campaign/GameMap.h" "game/board/BoardSpace.cpp -> game/hud/PowerBarView.h" \
  "game/units/Pilot.h -> game/campaign/Effect.h" > "$tree/tools/layers/exceptions.txt"
mkdir -p "$tree/game/scriptapi"
echo 'ActiveLua g_ActiveLua;' > "$tree/game/scriptapi/ActiveLua.cpp"
echo 'extern ActiveLua g_ActiveLua;' > "$tree/game/units/ActiveLua.h"
echo 'map = std::make_unique<GameMap>(g_ActiveLua);' > "$tree/game/campaign/Game.cpp"
out="$(bash "$tree/tools/check_layers.sh" 2>&1)" || fail "the environment named where it is owned failed the check: $out"
echo 'Point at = LuaGetImageLoc(g_ActiveLua, "cores");' > "$tree/game/hud/Meter.cpp"
echo 'int g_ActiveLuaCount = 0;' > "$tree/game/events/Counter.cpp"
if out="$(bash "$tree/tools/check_layers.sh" 2>&1)"; then fail "a screen naming the environment passed"; fi
grep -qF "game/hud/Meter.cpp names g_ActiveLua" <<<"$out" || fail "the screen is not named: $out"
if grep -qF "game/events/Counter.cpp" <<<"$out"; then fail "a longer name was taken for the environment: $out"; fi
echo "check_layers: every case behaved"

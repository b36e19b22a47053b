#!/usr/bin/env bash
# Lists every include that runs against the layers and fails when there is one.
#   platform/                                  includes only platform/
#   engine/ Utilities/ imgui/ (the engine)     includes the engine and platform/
#   game/                                      includes the game, the engine and platform/
# engine/core/main.cpp is the program's top (it links the game) and may include anything of the
# program; nothing of the program includes tests/ or tools/. Crossings still to be removed are
# listed in tools/layers/exceptions.txt.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
exceptions="tools/layers/exceptions.txt"

layer_of() {
  case "$1" in
    platform/*) echo 0 ;;
    engine/* | Utilities/* | imgui/*) echo 1 ;;
    game/*) echo 2 ;;
    tests/* | tools/*) echo 9 ;;
    *) echo -1 ;;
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
  header="$(echo "$rest" | sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p')"
  [ -n "$header" ] || continue
  [ "$file" = engine/core/main.cpp ] && continue
  from="$(layer_of "$file")"
  to="$(layer_of "$header")"
  [ "$to" -ge 0 ] || continue
  if [ "$to" -gt "$from" ]; then
    key="$file -> $header"
    if [ -n "${listed[$key]:-}" ]; then
      seen["$key"]=1
    else
      echo "layer check: $key (a lower layer includes a higher one)"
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

if [ "$bad" -ne 0 ]; then
  echo "layer check: FAILED (platform -> engine -> game; see tools/check_layers.sh)"
  exit 1
fi
echo "layer check: no include runs against the layers (${#listed[@]} listed exception(s))"

#!/usr/bin/env bash
# A shader that does not compile ends start-up: "Error loading shaders" and the compiler's own
# message in the log, exit code -1, and no frame loop.
set -u
. "$(dirname "$0")/lib.sh"
e2e_ensure_display "$@"
game_dir="$1"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home="$work/home"
mkdir -p "$home"
user="$home/Documents/My Games/Vornholt"

cp -r "$game_dir" "$work/game"
printf '\nthis line is not GLSL;\n' >> "$work/game/shadersOGL/common_ps.ps"
cd "$work/game" || fail "no copied game folder"
HOME="$home" SDL_AUDIODRIVER=dummy timeout 60 ./vornholt > /dev/null 2>&1
code=$?
[ "$code" = 255 ] || fail "exit code $code, expected -1 (255)"
grep -qx "Error loading shaders" "$user/log.txt" || fail "no 'Error loading shaders' line"
grep -q "Error compiling shader:" "$user/log.txt" && grep -q "syntax error" "$user/log.txt" || fail "the compiler's message is not in the log"
grep -q "Running Game!" "$user/log.txt" && fail "the frame loop started anyway"
echo PASS

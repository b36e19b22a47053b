#!/usr/bin/env bash
# The battle's rules (game/board/, game/units/) run and are tested without a window: what a unit or
# a space looks like on screen is drawn by the drawing files named below, which read the rules'
# state, never the other way round. This fails on any other file of those folders that calls a
# drawing function: a Draw* or Render* function or member of anything (an image, an animation, a
# text box, a unit, a space), the engine's text, shape and image drawing, its matrix, colour,
# scissor and stencil stacks, its vertex batches and its recording scopes. A rule header may still
# declare a Draw* member that a drawing file defines: a declaration or a definition is no call.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

folders=(game/board game/units)
# The drawing files among them (base names, .cpp and .h); the rest are rules. The battle's drawing
# stands in game/view/, so none is left here: a file named here again would have to say why.
drawing=()

# The drawing functions not named Draw* or Render* (engine/ui, Utilities/CSurface.h and its
# neighbours): matrices, colours, clipping, blits and batches, and the scopes a drawer opens.
engine='PushMatrix|PopMatrix|Translate|TranslateInt|Scale|ScaleUniform|Rotate|PushColor|SetColor|PopColor|PushTextColor|PopTextColor|PushScissor|PopScissor|SetStencilMode|PushStencilMode|PopStencilMode|GL_LowBlitImage|GL_BlitImageCommon|CreateMultiImage|CreateMultiImageColor|CreateQuadImage|BuildMultiImage|FlushImageBatch|UseShader|SetShaderColor|SetShaderConstant|BeginFrame|SetDrawLayer|BeginDrawOverlay|EndDrawOverlay|BeginDrawScenery|EndDrawScenery|BeginDrawAttached|EndDrawAttached|BeginHiddenDrawing|EndHiddenDrawing'
drawn='(Draw|Render|UpdateAndDraw)[A-Za-z0-9_]*'
# A call: a Draw* or Render* member reached through an object (. or ->), or one of those names
# or the engine's named (perhaps qualified) where an expression starts: a line's start, after an
# operator, a bracket, a comma, "return" or "else". After a type ("void Pawn::DrawStatIcon(",
# "Rect2D Render(") it is a declaration or a definition; through an object the engine's names are
# other things' own (a point's Scale).
member="(\\.|->)[[:space:]]*$drawn[[:space:]]*\\("
free="(^|[^A-Za-z0-9_[:space:]>*&.:]|&&|\\b(return|else|do))[[:space:]]*(::)?([A-Za-z_][A-Za-z0-9_]*::)*($drawn|$engine)[[:space:]]*\\("
call="$member|$free|\\bScopedDraw[A-Za-z]*\\b"

is_drawing() {
  local base="${1##*/}"
  base="${base%.*}"
  local d
  for d in ${drawing[@]+"${drawing[@]}"}; do
    [ "$d" = "$base" ] && return 0
  done
  return 1
}

bad=0
while IFS= read -r match; do
  file="${match%%:*}"
  is_drawing "$file" && continue
  code="${match#*:*:}"
  code="${code%%//*}"  # a comment names what it likes
  [[ "$code" =~ $call ]] || continue
  echo "drawing check: $match"
  bad=1
done < <(grep -rnE "$call" "${folders[@]}" --include='*.cpp' --include='*.h' || true)

for d in ${drawing[@]+"${drawing[@]}"}; do
  if ! compgen -G "game/board/$d.*" > /dev/null && ! compgen -G "game/units/$d.*" > /dev/null; then
    echo "drawing check: $d is listed as a drawing file but is in neither folder any more: remove it"
    bad=1
  fi
done

if [ "$bad" -ne 0 ]; then
  echo "drawing check: FAILED (a rule file draws: move the drawing into a drawing file, one that reads the rules' state)"
  exit 1
fi
echo "drawing check: no rule file of ${folders[*]} draws (${#drawing[@]} drawing file(s) allowed)"

#!/usr/bin/env bash
# The drawing check on a small tree of its own: rule files that declare drawing members, name them
# in comments, scale a point or draw a name by lot pass, and so do drawing files that draw; each
# way of drawing planted in a rule file fails and is named; a drawing file that left the folders
# fails until its line goes, and with the list emptied the drawing files may live elsewhere.
set -euo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/tools" "$tree/game/board" "$tree/game/units"
cp "$check" "$tree/tools/check_drawing.sh"
fail() { echo "FAIL: $*"; exit 1; }
run() { bash "$tree/tools/check_drawing.sh" 2>&1; }

# Every drawing file the check lists, each drawing. The battle's drawing has a folder of its own and
# the check lists none: two sample drawing files stand in, so that the list's handling is tried.
sed -i -E 's/^drawing=\(\)$/drawing=(SampleDraw OtherDraw)/' "$tree/tools/check_drawing.sh"
eval "$(grep -E '^drawing=\(' "$tree/tools/check_drawing.sh")"
[ "${#drawing[@]}" -gt 0 ] || fail "no drawing file to try the list with"
for d in "${drawing[@]}"; do
  printf 'void %s::Paint() {\n    PushMatrix();\n    icon->Render(x, y, false, COLOR_WHITE);\n    DrawText(5, x, y, "3", COLOR_WHITE);\n    PopMatrix();\n}\n' \
    "$d" > "$tree/game/units/$d.cpp"
done

# Rules that declare, define or mention drawing, and calls of other things' own names.
cat > "$tree/game/units/Pawn.h" <<'CODE'
class Pawn {
    void DrawStatIcon(int kind, bool highlighted, int x, int y);
    void Render(bool ghost, int waterMode, int x = -1, int y = -1);
    static void DrawTypeImage(LuaEnv& lua, float scale, int offset, int x, int y, const std::string& typeName,
                              const GL_Color& colour);
    std::vector<int> DrawOrder() const;
    Rect2D RenderTooltip(bool rows, int x, int y);
};
CODE
cat > "$tree/game/units/PilotNames.cpp" <<'CODE'
// The stat icons are drawn in the unit's drawing file (Pawn::DrawStatIcon(kind, ...)).
int TakeEntry(NameList& list) { return TakeRandomElement(list.left); }
Point Step(const Point& p) { return p.Scale(2.0f) + offset->Scale(1.0f); }
void Pawn::DrawStatIcon(int kind, bool highlighted, int x, int y)
CODE
out="$(run)" || fail "rules that only declare or mention drawing failed the check: $out"

# Each way of drawing, planted in a rule file: the check fails and names the line.
plants=(
  'icon->Render(x, y, false, COLOR_WHITE);'
  '    sprite.Draw(COLOR_WHITE);'
  '    blast -> RenderScaled(x, y, 2.0f, COLOR_WHITE, false);'
  'DrawTextOutlinedCentered(12, x, y, "3", COLOR_WHITE, COLOR_BLACK);'
  '    if (shown) DrawRect(0.0f, 0.0f, 4.0f, 4.0f, COLOR_RED);'
  '    return DrawBox(env, x, y, colour);'
  '    else DrawRect(0.0f, 0.0f, 4.0f, 4.0f, COLOR_RED);'
  '    int w = shown && DrawTooltip(x, y);'
  '    PushMatrix();'
  '    ::Translate(1.0f, 2.0f, 0.0f);'
  '    Pawn::DrawTypeImage(env, 1.0f, 0, x, y, "Mech", COLOR_WHITE);'
  '    void DrawPassiveBox(int x) const { DrawIcon(x, 0, 1, COLOR_WHITE); }'
  '    ScopedDrawOverlay overlay;'
  '    anim.UpdateAndDraw(COLOR_WHITE); // drawn on top'
)
for plant in "${plants[@]}"; do
  printf 'void Board::Step()\n{\n%s\n}\n' "$plant" > "$tree/game/board/BoardUpdate.cpp"
  if out="$(run)"; then fail "a rule drawing passed: $plant"; fi
  grep -qF "drawing check: game/board/BoardUpdate.cpp:3:" <<<"$out" || fail "not named: $plant; output: $out"
done
rm "$tree/game/board/BoardUpdate.cpp"
out="$(run)" || fail "the tree failed once the plants were gone: $out"

# A listed drawing file that is gone from both folders is named.
gone="${drawing[0]}"
mv "$tree/game/units/$gone.cpp" "$tree/$gone.cpp"
if out="$(run)"; then fail "a listed drawing file gone from the folders passed"; fi
grep -qF "drawing check: $gone is listed" <<<"$out" || fail "the gone file is not named: $out"

# The drawing files moved out together and their list emptied (one line): the rules still pass.
mkdir -p "$tree/game/view"
mv "$tree/$gone.cpp" "$tree/game/view/"
for d in "${drawing[@]}"; do
  [ -f "$tree/game/units/$d.cpp" ] && mv "$tree/game/units/$d.cpp" "$tree/game/view/"
done
sed -i -E 's/^drawing=\(.*\)$/drawing=()/' "$tree/tools/check_drawing.sh"
out="$(run)" || fail "with the drawing files moved out and the list empty the check failed: $out"
echo "check_drawing: every case behaved"

#!/usr/bin/env bash
# The feedback check on a small tree of its own: rules that report pass; a rule that reads one of
# the game's mutes fails, and so does a script binding that shakes a board through the engine
# shaker's own StartShake, which rumbles the pad past the listener.
set -euo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/tools" "$tree/game/board" "$tree/game/units" "$tree/game/battle" "$tree/game/scriptapi"
cp "$check" "$tree/tools/check_feedback.sh"
fail() { echo "FAIL: $*"; exit 1; }
run() { bash "$tree/tools/check_feedback.sh" 2>&1; }

# The files the check leaves out, each still calling what it is left out for.
for f in GameEvents.h GameEvents.cpp VoiceEvents.h VoiceEvents.cpp; do
  echo 'void Hover() { PlaySound("/ui/hover"); }' > "$tree/game/board/$f"
done
echo 'bool Muted() { return s_bPopupsDisabled; }' >> "$tree/game/board/VoiceEvents.cpp"
: > "$tree/game/battle/EnemyAI.cpp"
: > "$tree/game/battle/EnemyAI.h"

# Rules that report, the board's own shake, a weapon's script line, a binding that shakes through it.
cat > "$tree/game/board/Board.h" <<'CODE'
class Board : public WeaponTarget, public Shaker {
    void Shake(float strength, float rumbleStrength) override;
};
CODE
echo 'void StartShake(Board& b, float s) { b.Shake(s, -1.0f); }' > "$tree/game/scriptapi/ScriptBoard.cpp"
echo 'void SkillEffect::AddBoardShake(float s) { AddScript(std::string("Board:StartShake(") + ")"); }' \
  > "$tree/game/units/EffectBuilder.cpp"
echo 'void Board::Shake(float s, float) { Tremble(*this, s); Report(ShakeReport(s)); }' > "$tree/game/board/Board.cpp"
out="$(run)" || fail "rules that report failed the check: $out"

# A rule that reads the console's popups flag or the sound mute.
echo 'void Step() { if (!s_bPopupsDisabled) Report(VoiceReport(id)); }' > "$tree/game/board/BoardUpdate.cpp"
echo 'void Preview() { SoundSuppressed = true; }' > "$tree/game/units/SkillManager.cpp"
if out="$(run)"; then fail "a rule reading a mute passed: $out"; fi
for expected in "game/board/BoardUpdate.cpp:1:" "game/units/SkillManager.cpp:1:"; do
  grep -qF "feedback check: $expected" <<<"$out" || fail "not named: $expected; output: $out"
done
rm "$tree/game/board/BoardUpdate.cpp" "$tree/game/units/SkillManager.cpp"

# A script binding that shakes the board through the shaker's own StartShake (the pad would rumble
# even for a preview's script), or names the shaker's Shake.
echo 'void StartShake(Board& b, float s) { b.StartShake(s); }' > "$tree/game/scriptapi/ScriptBoard.cpp"
echo 'void ShakeUnit(Pawn* p, float s) { p->Shaker::Shake(s, -1.0f); }' > "$tree/game/scriptapi/ScriptPawn.cpp"
if out="$(run)"; then fail "a binding shaking through the shaker passed: $out"; fi
for expected in "game/scriptapi/ScriptBoard.cpp:1:" "game/scriptapi/ScriptPawn.cpp:1:"; do
  grep -qF "feedback check: $expected" <<<"$out" || fail "not named: $expected; output: $out"
done
echo 'void StartShake(Board& b, float s) { b.Shake(s, -1.0f); }' > "$tree/game/scriptapi/ScriptBoard.cpp"
rm "$tree/game/scriptapi/ScriptPawn.cpp"
# Nor may a rule call the shaker's StartShake itself.
echo 'void Pawn::Land() { StartShake(0.2f); }' > "$tree/game/units/PawnUpdate.cpp"
if out="$(run)"; then fail "a rule calling StartShake passed: $out"; fi
grep -qF "feedback check: game/units/PawnUpdate.cpp:1:" <<<"$out" || fail "the caller is not named: $out"
echo "check_feedback: every case behaved"

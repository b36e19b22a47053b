#!/usr/bin/env bash
# Two whole turns of a battle with the three sample mechs against three enemies, played by input
# alone: the console's "mapedit" opens the editor, "Play!" starts the test battle on a map of our
# own, and the mechs are selected, moved, armed with the number keys and fired with clicks. The
# Ramfist pushes the Scuttler, the Railbolt's shot kills the Gnatwing, the Lobber's shell flies at
# an enemy, and End Turn's question ("Are you sure?") is answered with a click on Yes each turn.
# Every step keeps a screenshot in build/screens/battle2t_*.png; the test fails when any of them
# shows the null image's magenta, or when the log names a missing image or text id, a text drawn
# over another or an empty frame.
set -u
. "$(dirname "$0")/lib.sh"
# Before e2e_begin, which changes into the game folder.
fixtures="$(cd "$(dirname "$0")/../fixtures/e2e" && pwd)"
e2e_begin "$@"
mkdir -p "$user/maps"
cp "$fixtures/e2e_squad.map" "$user/maps/"
screens="$game_dir/../screens"
mkdir -p "$screens"
rm -f "$screens"/battle2t_*.png
# The program's log is kept beside the screenshots, whatever the outcome.
trap 'cp "$log" "$screens/battle2t_log.txt" 2>/dev/null; e2e_cleanup' EXIT

e2e_start_debug_game
# The board's clicks rest and are held longer than the default click: a click on a space both
# selects and aims, and the test's clicks were timed for a loaded machine.
click_times="0.2 0.2 0.25"
shot_prefix=battle2t_
# Where a unit type stands ("x y"), or "none".
find_unit() {
  ask "answer = 'none' for x = 0, 7 do for y = 0, 7 do local u = Board:GetPawn(Point(x, y)) if u and u:GetType() == '$1' then answer = x .. ' ' .. y end end end"
}
# Fires the armed weapon at a space and keeps screenshots while it flies and lands: the first
# is taken while the button is still held, right after the press.
fire_at() {
  local name="$1"
  read -r x y <<< "$(board_space "$2" "$3")"
  xdotool mousemove --window "$win" "$x" "$y"; sleep 0.5
  shot "${name}_aim"
  xdotool mousedown 1; sleep 0.05
  shot "${name}_flight"
  xdotool mouseup 1
  shot "${name}_flight2"
  sleep 0.4
  shot "${name}_hit"
  sleep 1.5
  shot "${name}_after"
}
# End Turn with a mech still able to act asks first; the question is answered by pointing at Yes
# (left of the window's centre, on its button row) and clicking it, held 0.3 s. The enemies' turn is kept in screenshots until the player's next.
# "<ready> <alive>": the player's living units and how many of them can act.
ready() {
  ask "local a, r = 0, 0 for x = 0, 7 do for y = 0, 7 do local u = Board:GetPawn(Point(x, y)) \
if u and u:GetTeam() == 1 and not u:IsDead() then a = a + 1 if u:IsActive() then r = r + 1 end end end end \
answer = r .. ' ' .. a"
}
end_turn() {
  local turn="$1" r a
  read -r r a <<< "$(ready)"
  [ "$r" -lt "$a" ] || fail "before ending turn $turn every unit can still act ($r of $a)"
  hold_click 125 675
  sleep 0.6
  shot "${turn}_confirm"
  xdotool mousemove --window "$win" 555 394; sleep 0.3
  shot "${turn}_confirm_hover"
  xdotool mousedown 1; sleep 0.3; xdotool mouseup 1
  for k in 1 2 3 4 5 6 7 8; do
    sleep 0.6
    shot "${turn}_enemy_$k"
  done
  # The console is not opened while the enemies act (its keys would reach the battle): once they
  # are done, the player's next turn makes every living unit ready again.
  sleep 10
  shot "${turn}_next"
  read -r r a <<< "$(ready)"
  [ "$a" -gt 0 ] || fail "no unit of the player is left after turn $turn"
  [ "$r" = "$a" ] || { shot "${turn}_no_answer"; fail "the player's next turn did not begin after turn $turn ($r of $a ready)"; }
}

editor_load_map e2e_squad
hold_click 77 517
wait_for_line "$log" "Map editor: test battle started on e2e_squad" 10 || { tail -n 30 "$log"; fail "Play! did not start the test battle"; }
sleep 3
shot t1_start
[ "$(unit_at 2 3)" = "PunchMech 3" ] || fail "the Ramfist mech is not on its space"
[ "$(unit_at 2 5)" = "BoltMech 2" ] || fail "the Railbolt mech is not on its space"
[ "$(unit_at 2 1)" = "MortarMech 2" ] || fail "the Lobber mech is not on its space"

# Turn 1. The Ramfist mech steps next to the Scuttler and punches it one space on.
click_space 2 3; sleep 0.3
shot t1_punch_selected
click_space 3 3; sleep 1.5
shot t1_punch_moved
[ "$(unit_at 3 3)" = "PunchMech 3" ] || fail "the Ramfist mech did not move to (3, 3)"
xdotool key --window "$win" 1; sleep 0.3
fire_at t1_punch 4 3
[ "$(unit_at 4 3)" = "none" ] || fail "the Scuttler was not pushed off its space"
pushed=$(unit_at 5 3)
[ "${pushed% *}" = "Scuttler" ] || fail "the Scuttler is not where the push put it: $pushed"

# The Railbolt mech shoots along its row: the bolt flies to the Gnatwing and kills it.
click_space 2 5; sleep 0.3
xdotool key --window "$win" 1; sleep 0.3
fire_at t1_bolt 5 5
[ "$(unit_at 5 5)" = "none" ] || fail "the Gnatwing survived the bolt: $(unit_at 5 5)"

# The Lobber mech waits, so End Turn asks.
end_turn t1

# Turn 2. The Lobber mech lobs a shell at an enemy in its row or column at least two spaces away,
# or, with none there, at the ground two spaces off; then End Turn asks again for the two mechs
# that have not acted.
read -r mx my <<< "$(find_unit MortarMech)"
[ "$mx" != none ] || fail "the Lobber mech is gone after the enemies' turn"
target=$(ask "answer = 'none' for _, d in ipairs({{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) do for k = 2, 7 do \
local x, y = $mx + d[1] * k, $my + d[2] * k if answer == 'none' and x >= 0 and y >= 0 and x < 8 and y < 8 then \
local e = Board:GetPawn(Point(x, y)) if e and e:GetTeam() == 6 then answer = x .. ' ' .. y end end end end")
if [ "$target" = none ]; then
  for d in "2 0" "-2 0" "0 2" "0 -2"; do
    read -r dx dy <<< "$d"
    tx=$((mx + dx)); ty=$((my + dy))
    if [ $tx -ge 0 ] && [ $tx -lt 8 ] && [ $ty -ge 0 ] && [ $ty -lt 8 ]; then target="$tx $ty"; break; fi
  done
fi
read -r tx ty <<< "$target"
case "$tx$ty" in *[!0-9]*|"") fail "no target for the Lobber mech: $target" ;; esac
click_space "$mx" "$my"; sleep 0.3
shot t2_lobber_selected
xdotool key --window "$win" 1; sleep 0.3
fire_at t2_shell "$tx" "$ty"
end_turn t2

kill "$pid"
wait "$pid" 2>/dev/null
pid=""

# Every screenshot is checked, not a chosen few: no null image anywhere.
bad=""
for f in "$screens"/battle2t_*.png; do
  n=$(null_image_pixels "$f")
  [ "$n" = 0 ] || bad="$bad $(basename "$f" .png):$n"
done
missing=$(grep -E "^(Image|Text) not found: " "$log" | sort -u)
[ -z "$missing" ] || echo "$missing" >&2
# With the debug setting the battle checks its own interface twice a second and logs a text drawn
# over another or a frame drawn with nothing in it.
layout=$(grep -E "^Layout fault: " "$log" | sort -u)
[ -z "$layout" ] || echo "$layout" >&2
[ -z "$bad" ] || fail "null-image pixels in:$bad"
[ -z "$missing" ] || fail "the log names missing images or text ids"
[ -z "$layout" ] || fail "the interface drew texts over each other or empty frames"
echo "PASS"

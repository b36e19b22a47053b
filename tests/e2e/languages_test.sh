#!/usr/bin/env bash
# Languages as a player meets them: on an island of a new run, the escape menu's options switch to
# Arabic, then Thai, then Simplified Chinese with the pointer; in each the island map and a region's
# mission window (its objectives and the CEO's briefing) are shown, and the regions keep their names
# (the log lists them after each switch; the tower region's default name is the language's own).
# Then the title and the hangar in Chinese. The log may hold no "Text not found" for an id the
# sample lacks altogether (a language's own missing lines are shown in English and logged with the
# language), and no screenshot may show the null image. Screenshots go to
# build/screens/languages_*.png.
set -u
. "$(dirname "$0")/lib.sh"
e2e_begin "$@"
e2e_screens languages_
new_profile Runner
write_settings debug 1 last_profile '"Runner"'
launch_game
check_window_size
sleep 1.5

# The menus' clicks rest and are held a little longer than by default, a key is given half a
# second: each opens or slides a window, timed for a loaded machine.
click_times="0.2 0.2 0.4" key_wait=0.5
shot_prefix=languages_
# An id the sample's tables lack in every language is shown raw: none may be asked for. A line only
# a language lacks is logged with the language's name and shown in English.
check_texts() { fail_on_log '^Text not found: [A-Za-z0-9_]+$' "$1: text ids the sample lacks"; }
# The region names the log gave last, without the language they were given in.
region_names() { grep -F "Campaign: region names (" "$log" | tail -n1 | sed 's/^[^)]*): //'; }
# The sample's region-name lists of a language's table (both islands'), one name a line.
region_lists() {
  local file="scripts/localization/${1:+$1/}Global.csv" id
  for id in Region_Names_Grass Region_Names_Desert; do
    grep -m1 "^$id," "$file" | cut -d, -f2- | tr -d '\r' | sed 's/^"//; s/"$//; s/\xe3\x80\x81/\n/g; s/, */\n/g'
  done
}
# The English names as the language shows them: each region keeps its entry of the list, read in
# the language shown; the tower region's default name is the language's own line.
names_in() {
  local folder tower_en tower name i out=""
  case "$1" in
    Arabic) folder=arabic ;;
    Thai) folder=thai ;;
    Chinese_Simplified) folder=chinese ;;
  esac
  tower_en=$(grep -m1 '^Default_Region_Name,' scripts/localization/Global.csv | cut -d, -f2-)
  tower=$(grep -m1 '^Default_Region_Name,' "scripts/localization/$folder/Global.csv" | cut -d, -f2-)
  [ -n "$tower_en" ] && [ -n "$tower" ] || fail "no default region name in the $1 table"
  local -a english translated names
  mapfile -t english < <(region_lists "")
  mapfile -t translated < <(region_lists "$folder")
  [ "${#english[@]}" -eq "${#translated[@]}" ] || fail "the $1 region-name lists differ in length from the English ones"
  IFS=',' read -r -a names <<< "${names_en//, /,}"
  for name in "${names[@]}"; do
    if [ "$name" = "$tower_en" ]; then
      name=$tower
    else
      for i in "${!english[@]}"; do
        [ "${english[$i]}" = "$name" ] && { name=${translated[$i]}; break; }
      done
    fi
    out="${out:+$out, }$name"
  done
  echo "$out"
}

# ---- a new run in English, on its first island
new_run_from_title
sleep 2
console_command "island 0"
wait_for_line "$log" "Campaign: island 0 entered" 10 || { tail -n 30 "$log"; fail "the island was not entered"; }
region=$(grep -F "Campaign: island 0 entered" "$log" | tail -n1 | sed 's/.*regions //' | awk '{print $1}')
[ -n "$region" ] || fail "no region offers a mission"
wait_for_line "$log" "Office: opened" 10 || { tail -n 30 "$log"; fail "the office did not greet the squad"; }
click_until "Office: closed" 100 100 || fail "a click beside the office did not close it"
# A new profile's first island offers the training battle: its third row skips it.
answer_training_offer 450 415
sleep 0.8
shot 0_map_en
names_en=$(region_names)
[ -n "$names_en" ] || fail "the island's regions were not named in the log"

# The region's piece on the island view (zoom 6 about the island's middle, as the screens test).
read -r ax ay <<< "$(echo "8 8|52 4|96 10|6 42|52 40|98 44|26 74|74 72" | cut -d'|' -f$((region + 1)))"
rx=$((675 + (20 + ax + 23 - 95) * 6))
ry=$((385 + (10 + ay + 19 - 65) * 6))

# The language buttons of the language menu (three columns of six, mirrored in Arabic) by the
# language shown while it is open.
lang_button() {
  local from="$1" to="$2" col row x
  case "$to" in
    Arabic) col=2; row=4 ;;
    Thai) col=2; row=2 ;;
    Chinese_Simplified) col=0; row=1 ;;
  esac
  if [ "$from" = Arabic ]; then col=$((2 - col)); fi
  x=$((400 + 240 * col))
  echo "$x $((215 + 60 * row))"
}

n=0
from=English
for lang in Arabic Thai Chinese_Simplified; do
  n=$((n + 1))
  short=$(echo "$lang" | cut -c1-2 | tr 'A-Z' 'a-z')
  [ "$lang" = Chinese_Simplified ] && short=zh
  key Escape
  wait_count "Escape menu: opened" "$n"
  sleep 0.5
  shot "${n}_escape_$short"
  # The escape menu keeps its layout in every language.
  hold_click 484 255
  wait_count "Options: opened" "$n"
  sleep 0.5
  shot "${n}_options_$short"
  # The options keep their layout too; the language menu is mirrored in Arabic.
  hold_click 311 517
  wait_count "Language menu: opened" "$n"
  sleep 0.5
  shot "${n}_language_$short"
  read -r bx by <<< "$(lang_button "$from" "$lang")"
  # A click while the menu still opens on a slow machine is lost: clicked again until it is taken.
  tries=0
  until grep -qF "Language menu: $lang chosen" "$log"; do
    tries=$((tries + 1))
    [ $tries -le 3 ] || { tail -n 20 "$log"; fail "the language menu did not choose $lang"; }
    hold_click "$bx" "$by"
    wait_for_line "$log" "Language menu: $lang chosen" 5 && break
  done
  sleep 0.5
  key Escape
  wait_count "Options: closed, settings saved" "$n"
  key Escape
  # The map takes the language once the escape menu is closed.
  wait_for_line "$log" "Campaign: region names ($lang)" 10 || fail "the map did not take $lang"
  [ "$(region_names)" = "$(names_in "$lang")" ] || fail "the regions were renamed in $lang: $(region_names), not $(names_in "$lang") (in English $names_en)"
  sleep 1
  shot "${n}_map_$short"
  hold_click "$rx" "$ry"
  wait_count "Radio window: briefing" "$n"
  sleep 1.5
  shot "${n}_region_$short"
  key Escape
  sleep 1
  check_texts "$lang"
  from="$lang"
done

# ---- the title and the hangar in Chinese
key Escape
wait_count "Escape menu: opened" $((n + 1))
hold_click 484 365
wait_for_line "$log" "Campaign: back to the title screen" 10 || { tail -n 30 "$log"; fail "Main Menu did not return to the title"; }
sleep 3
shot 4_title_zh
# A run is saved: New Game asks first whether to give it up.
hold_click 150 284
sleep 1
shot 4_confirm_zh
key Return
wait_count "Hangar: opened with squad" 2
sleep 1.5
shot 5_hangar_zh
check_texts "the title and the hangar"
if grep -qE "Something went wrong|Script error|EXCEPTION" "$log"; then
  grep -E "Something went wrong|Script error|EXCEPTION" "$log" | head -n 5; fail "a script call failed"
fi
echo "PASS"

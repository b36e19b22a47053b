# Shared helpers of the whole-program tests. Each test runs the real binary from the
# installation folder with its own temporary HOME on its own Xvfb display.

# Re-runs the calling script under a private X server unless it already has one. Its keys never
# repeat: on a loaded machine a typed key can stay down past the repeat delay, and a console line
# typed as "for y" arrives as "for yyyy". Tests start side by side: each looks for a free display
# number from a random one, so that two starting at once do not both take the first free number.
e2e_ensure_display() {
  if [ -z "${VORNHOLT_E2E_X:-}" ]; then
    export VORNHOLT_E2E_X=1
    exec xvfb-run -a -n "$((100 + RANDOM % 800))" -s "-screen 0 1280x800x24 -r" bash "$0" "$@"
  fi
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# The common start of a test: its own display, the game folder as the working folder, and a
# fresh HOME whose user folder is $user (log file $log). At exit a program still running as $pid
# is killed and the HOME removed.
e2e_begin() {
  e2e_ensure_display "$@"
  game_dir="$1"
  cd "$game_dir" || fail "no game folder $game_dir"
  home=$(mktemp -d)
  user="$home/Documents/My Games/Vornholt"
  log="$user/log.txt"
  pid=""
  trap 'e2e_cleanup' EXIT
}

e2e_cleanup() {
  local layout_failed=0
  e2e_collect_layout || layout_failed=1
  if [ -n "${pid:-}" ]; then kill -9 "$pid" 2>/dev/null; fi
  if [ -n "${xdo_pid:-}" ]; then exec 8>&- 9<&-; kill "$xdo_pid" 2>/dev/null; fi
  rm -rf "$home"
  # Run from the EXIT trap: exiting here turns a test that passed its own checks into a failure.
  if [ "$layout_failed" = 1 ]; then
    echo "FAIL: the program found layout faults on screens it showed" >&2
    exit 1
  fi
}

# The layout findings the program logged while the test ran: the console's "layout" ("Layout: ")
# and, with the debug setting, the battle's own check of its interface ("Layout fault: "; it judges
# only frames whose interface stands still, so a tip in flight or a fading window is never
# judged). They are kept beside the screenshots as build/screens/<test>_layout.txt; those not in
# the allow-list (tests/e2e/layout_allowed.txt: one fixed part of a finding a line, each with the
# fault it names in a comment above it) are named in the test's output and fail it (returns 1).
# STAND-IN: the program empties log.txt at every start, so a test that starts the program more
# than once is judged on its last start's findings only.
e2e_collect_layout() {
  [ -n "${log:-}" ] && [ -f "$log" ] && [ -n "${game_dir:-}" ] || return 0
  local found allowed kept name
  found=$(grep -aE "^Layout( fault)?: " "$log" | sort -u)
  [ -n "$found" ] || return 0
  # A script registered twice (the whole run's two halves) names its findings by E2E_NAME.
  name="${E2E_NAME:-$(basename "$0" .sh)}"
  mkdir -p "$game_dir/../screens"
  printf '%s\n' "$found" > "$game_dir/../screens/${name}_layout.txt"
  allowed="$(dirname "${BASH_SOURCE[0]}")/layout_allowed.txt"
  kept=$(printf '%s\n' "$found" | grep -vF -f <(grep -v '^#' "$allowed" | grep -v '^$') || true)
  [ -z "$kept" ] && return 0
  echo "Layout findings (build/screens/${name}_layout.txt):" >&2
  printf '%s\n' "$kept" | head -n 12 >&2
  return 1
}

# On a loaded machine each start of xdotool takes a second or more (it waits its turn for the
# display several times before it acts), which a test of hundreds of inputs cannot afford: xdo_start
# keeps one xdotool reading commands from a pipe for the rest of the test. Until it is called, xdo
# starts xdotool for each command, as before. Every input helper ends with xdo_sync, so that an
# input has been made when the helper returns, whichever way it went.
xdo_pid=""
xdo_start() {
  mkfifo "$home/xdo.in" "$home/xdo.out" || fail "no pipes for xdotool"
  xdotool - < "$home/xdo.in" > "$home/xdo.out" 2>/dev/null &
  xdo_pid=$!
  exec 8> "$home/xdo.in" 9< "$home/xdo.out"
}
xdo() {
  if [ -n "$xdo_pid" ]; then echo "$*" >&8; else xdotool "$@"; fi
}
xdo_sleep() {
  if [ -n "$xdo_pid" ]; then echo "sleep $1" >&8; else sleep "$1"; fi
}
# Returns once xdotool has made every input sent so far: its answer to a question comes after them.
xdo_sync() {
  [ -n "$xdo_pid" ] || return 0
  echo getmouselocation >&8
  read -r -t 60 _ <&9 || fail "xdotool stopped answering"
}

# Waits until a file contains a line (fixed string), up to $3 seconds.
wait_for_line() {
  local file="$1" text="$2" limit="${3:-30}" i=0
  while [ $i -lt $((limit * 10)) ]; do
    if [ -f "$file" ] && grep -qF -- "$text" "$file"; then return 0; fi
    sleep 0.1; i=$((i + 1))
  done
  return 1
}

# Waits for the game window and prints its id.
wait_for_window() {
  local i=0 id
  while [ $i -lt 300 ]; do
    id=$(xdotool search --name '^Vornholt$' 2>/dev/null | head -n1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1; i=$((i + 1))
  done
  return 1
}

# Starts the program with the test's home (its output added to stdout.txt there) and waits for its
# frame loop and its window: sets pid and win, the window focused. What a test waits for after that
# (the title's slide-in, a script to load) is its own.
launch_game() {
  HOME="$home" SDL_AUDIODRIVER=dummy ./vornholt >> "$home/stdout.txt" 2>&1 &
  pid=$!
  wait_for_line "$log" "Generating world..." 30 || { cat "$log" 2>/dev/null; fail "the frame loop never started"; }
  win=$(wait_for_window) || fail "no window titled Vornholt"
  xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
}

# new_profile NAME: a profile folder of that name holding only its name and version.
new_profile() {
  mkdir -p "$user/profile_$1"
  printf 'Profile = { ["version"] = 1, ["visible_name"] = "%s", }\n' "$1" > "$user/profile_$1/profile.lua"
}
# write_settings KEY VALUE ...: the user's settings.lua with these settings only (values as Lua:
# 1, '"Runner"').
write_settings() {
  {
    echo 'Settings = {'
    while [ $# -ge 2 ]; do printf '\t["%s"] = %s,\n' "$1" "$2"; shift 2; done
    echo '}'
  } > "$user/settings.lua"
}
# e2e_screens PREFIX: the test's screenshots go to $screens (build/screens) as PREFIX<name>.png,
# those of an earlier run removed; at exit the log of its last start is kept there as PREFIXlog.txt.
e2e_screens() {
  screens="$game_dir/../screens"
  mkdir -p "$screens"
  rm -f "$screens/$1"*.png
  trap "cp \"\$log\" \"\$screens/${1}log.txt\" 2>/dev/null; e2e_cleanup" EXIT
}
# Fails unless the window is 1280x720, the size the tests' clicks are laid out for.
check_window_size() {
  local geometry
  geometry=$(xdotool getwindowgeometry "$win" | grep -o 'Geometry: [0-9x]*')
  [ "$geometry" = "Geometry: 1280x720" ] || fail "the clicks are laid out for a 1280x720 window, not $geometry"
}
# start_game SECONDS [CHOOSER [AFTER]]: starts the program again (relaunch_game) and gives its title
# SECONDS to slide in; with CHOOSER (the battle chooser's script file) the chooser is then loaded
# through the console and AFTER seconds (none) are waited.
start_game() {
  relaunch_game
  sleep "$1"
  [ -n "${2:-}" ] || return 0
  [ "$(console_answer "dofile('$2')" 30)" = loaded ] || fail "the chooser did not load"
  [ -z "${3:-}" ] || sleep "$3"
}

# Waits for a child process of this shell to end; its exit code goes to EXIT_CODE
# ("timeout" when it had to be killed). Not for use inside $(...), which is another shell.
wait_exit() {
  local pid="$1" limit="${2:-20}" i=0
  while kill -0 "$pid" 2>/dev/null && [ "$(ps -o stat= -p "$pid" | cut -c1)" != Z ]; do
    sleep 0.1; i=$((i + 1))
    if [ $i -ge $((limit * 10)) ]; then kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; EXIT_CODE=timeout; return 0; fi
  done
  wait "$pid"; EXIT_CODE=$?
}

# Starts the game with its "debug" setting in the background ($pid) and waits for its window
# ($win), which the editor tests' clicks expect at 1280x720.
e2e_start_debug_game() {
  mkdir -p "$user"
  write_settings debug 1
  launch_game
  check_window_size
}

# The input helpers' timings. A test that needs others sets them once, after sourcing this file,
# with the reason beside them.
# click_times: "<rest> <held> <after>": the pointer rests on its place before the press, the button
# is held (the debug UI reads the buttons once per frame: a click is held for a few frames), and
# the game is given a moment after the release.
click_times="0.15 0.15 0.25"
# click_nudge=1: the pointer moves once more, a pixel over, and rests again before the press.
click_nudge=0
# key_wait: what a key is given before the next input.
key_wait=0.3

# hold_click X Y [BUTTON]: a person's click (button 1 unless named).
hold_click() {
  local rest held after
  read -r rest held after <<< "$click_times"
  xdo mousemove --window "$win" "$1" "$2"; xdo_sleep "$rest"
  if [ "$click_nudge" = 1 ]; then xdo mousemove --window "$win" $(($1 + 1)) "$2"; xdo_sleep "$rest"; fi
  xdo mousedown "${3:-1}"; xdo_sleep "$held"; xdo mouseup "${3:-1}"; xdo_sleep "$after"
  xdo_sync
}
key() { xdo key --window "$win" "$1"; xdo_sleep "$key_wait"; xdo_sync; }
# The centre of board space (x, y) clicked.
click_space() { local x y; read -r x y <<< "$(board_space "$1" "$2")"; hold_click "$x" "$y"; }

# fail_on_log PATTERN WHAT [LINES]: fails the test, naming WHAT (the screenshot or step it follows),
# when this start's log holds lines of the extended pattern; the first LINES (8) of them, each once,
# are named.
fail_on_log() {
  local bad
  bad=$(grep -E -- "$1" "$log" 2>/dev/null | sort -u | head -n "${3:-8}")
  [ -z "$bad" ] || fail "$2: $bad"
}

# How often a line (fixed string) stands in this start's log.
count() { grep -cF -- "$1" "$log" 2>/dev/null || true; }
# Waits until a line stands in the log more than $2 times, up to $3 seconds (10) by the clock: on a
# loaded machine the polls themselves take time. Returns 1 when it did not come.
wait_more() {
  local t=${EPOCHREALTIME/./} end
  end=$((t / 1000 + ${3:-10} * 1000))
  while :; do
    [ "$(count "$1")" -gt "$2" ] && return 0
    t=${EPOCHREALTIME/./}
    [ $((t / 1000)) -lt $end ] || return 1
    sleep 0.1
  done
}
# Waits up to ten seconds until a line stands in the log at least $2 times; fails the test if not.
wait_count() {
  wait_more "$1" $(($2 - 1)) 10 && return 0
  tail -n 30 "$log"; fail "\"$1\" did not appear $2 times"
}
# expect LINE [SECONDS] MESSAGE: waits for a line in the log (10 seconds), fails with the message.
expect() { wait_for_line "$log" "$1" "${2:-10}" || { tail -n 30 "$log"; fail "$3"; }; }
# click_until LINE X Y [BEFORE] [TRIES] [SECONDS]: clicks at (X, Y) until the log holds the line
# more than BEFORE times (as often as now), at most TRIES (3) clicks, each given SECONDS (5) to be
# answered: on a loaded machine the game's clock runs slower than the wall's, and a click that
# comes while a window still opens or slides in is lost. Fails (returns 1) when no click was taken.
click_until() {
  local line="$1" x="$2" y="$3" before="${4:-}" tries=0
  [ -n "$before" ] || before=$(count "$line")
  until [ "$(count "$line")" -gt "$before" ]; do
    [ $tries -lt "${5:-3}" ] || return 1
    hold_click "$x" "$y"
    wait_more "$line" "$before" "${6:-5}" || true
    tries=$((tries + 1))
  done
}
# An entered island's office greets the squad once the camera has flown in; a click beside it closes
# it. close_office [SECONDS]: waits that long (10) for the greeting, then clicks until the log says
# "Office: closed" (a click made before the window opened, or while it still opens on a loaded
# machine, is lost, and the map takes no input under it). Returns at once when no greeting came.
close_office() {
  wait_for_line "$log" "Office: opened" "${1:-10}" || return 0
  sleep 0.8
  click_until "Office: closed" 100 100 || { shot office_open; fail "a click beside the office did not close it"; }
}
# A new profile's first island offers the training battle once the office has closed: waits for the
# offer, then clicks its row at ($1, $2) until the game takes the answer (a click that comes while
# the box still opens on a slow machine is lost, and the map's input stays held under it).
answer_training_offer() {
  wait_for_line "$log" "Squad: the training battle is offered" 20 ||
    { tail -n 30 "$log"; fail "the first island did not offer the training battle"; }
  sleep 0.5
  click_until "Squad: the training offer is answered" "$1" "$2" ||
    { tail -n 30 "$log"; fail "clicks at $1,$2 did not answer the training offer"; }
}
type_text() { xdotool type --window "$win" --delay 30 -- "$1"; sleep 0.2; }

# The centre of board space (x, y) on the 1280x720 screen: the board's top corner is at
# (640, 213) and a space is 56 x 42 pixels.
board_space() { echo $((640 + ($1 - $2) * 28)) $((213 + ($1 + $2) * 21 + 21)); }
# Types a line into the console (opened and closed around it) as a command, not as script.
console_command() {
  xdotool key --window "$win" grave; sleep 0.3
  xdotool type --window "$win" --delay 30 -- "$1"; sleep 0.1
  xdotool key --window "$win" Return; sleep 0.3
  xdotool key --window "$win" grave; sleep 0.3
}
# Runs a line in the console's script mode (Tab) and prints what it leaves in `answer`, waiting up
# to $2 seconds (10) for it. Call it in $(...), a shell of its own, so each question's mark is made
# fresh.
console_answer() {
  local n limit="${2:-10}" attempt i
  # A lost Tab leaves the console in the other mode and the line is taken as a command (echoed,
  # never answered): the second try types it without switching, the third as the first.
  for attempt in 1 2 3; do
    n=$(date +%s%N)
    xdo key --window "$win" grave; xdo_sleep 0.3
    [ $attempt = 2 ] || { xdo key --window "$win" Tab; xdo_sleep 0.1; }
    # The line is typed by an xdotool of its own: the command pipe splits its words.
    xdo_sync
    xdotool type --window "$win" --delay 6 -- "$1 print(\"E2E$n \" .. tostring(answer))"; sleep 0.1
    xdo key --window "$win" Return; xdo_sleep 0.2
    xdo_sync
    # The mode switch back and the close wait for the line's echo: a close in the same update as
    # the Enter would drop the line.
    i=0
    while [ $i -lt $((limit * 10)) ] && ! grep -qF "E2E$n" "$log" 2>/dev/null; do
      sleep 0.1; i=$((i + 1))
    done
    xdo key --window "$win" Tab; xdo_sleep 0.1
    xdo key --window "$win" grave; xdo_sleep 0.3
    xdo_sync
    # The answer is the line that starts with the mark: the console's echo of the typed line
    # holds the mark too, further in.
    i=0
    while [ $i -lt $((limit * 10)) ]; do
      if grep -q "^E2E$n " "$log" 2>/dev/null; then
        grep "^E2E$n " "$log" | tail -n1 | sed "s/^E2E$n //"
        return 0
      fi
      # Echoed but not answered: the line went to the wrong mode.
      [ $i -gt 30 ] && grep -qF "Console: $1 print(\"E2E$n " "$log" 2>/dev/null && break
      sleep 0.1; i=$((i + 1))
    done
  done
  tail -n 20 "$log"
  fail "the console did not answer: $1"
}

# Opens the map editor through the console's "mapedit" and loads a map by typing its name into
# the "Load map" field of the "Save / Load" window.
editor_load_map() {
  xdotool key --window "$win" grave; sleep 0.3
  type_text "mapedit"
  xdotool key --window "$win" Return
  wait_for_line "$log" "Map editor opened" 10 || { tail -n 30 "$log"; fail "mapedit did not open the editor"; }
  xdotool key --window "$win" grave; sleep 0.5
  # On a loaded machine a click made while the console still closed was lost, and the name typed
  # after it with it: the field is clicked, emptied and typed into again.
  local tries=0
  until [ $tries -ge 3 ]; do
    hold_click 1000 172
    [ $tries -eq 0 ] || xdotool key --window "$win" --repeat 24 --delay 20 BackSpace
    type_text "$1"
    hold_click 1164 172
    wait_for_line "$log" "Loading map file: $1" 10 && return 0
    tries=$((tries + 1))
  done
  tail -n 30 "$log"; fail "the typed map $1 was not loaded"
}

# Leaves the program the way a player does from the title screen now that Escape there opens the
# options: the window's close button (a WM_DELETE_WINDOW message; the test displays run no
# window manager).
close_game() { "${VORNHOLT_TEST_TOOLS:?}/close_window" "$win" || fail "could not ask the window to close"; }

# Presses "New Game" (the second button of the title's column) and waits for the hangar. A
# profile's first new run speaks the opening cinematic before the hangar; Escape skips it (after
# $1 seconds, so a test can look at it first). Needs $win and $log.
new_game_to_hangar() {
  local opened cinematic
  opened=$(grep -cF "Hangar: opened with squad" "$log" 2>/dev/null || true)
  cinematic=$(grep -cF "the opening cinematic plays" "$log" 2>/dev/null || true)
  hold_click 150 284
  local i=0 clicks=1
  while [ $i -lt 100 ]; do
    [ "$(grep -cF "Hangar: opened with squad" "$log" 2>/dev/null || true)" -gt "${opened:-0}" ] && return 0
    if [ "$(grep -cF "the opening cinematic plays" "$log" 2>/dev/null || true)" -gt "${cinematic:-0}" ]; then
      sleep "${1:-0}"
      xdotool key --window "$win" Escape
      break
    fi
    sleep 0.1; i=$((i + 1))
    # Neither the cinematic nor the hangar after ten seconds: on a machine loaded past its cores
    # (the whole run, two short tests, the sanitizer's and the unit tests beside it) the press
    # was lost and the title still stands; it is pressed once more.
    if [ $i -eq 100 ] && [ $clicks -eq 1 ]; then
      echo "New Game: no answer to the first press, pressed again"
      clicks=2; i=0
      hold_click 150 284
    fi
  done
  local j=0
  while [ $j -lt 100 ]; do
    [ "$(grep -cF "Hangar: opened with squad" "$log" 2>/dev/null || true)" -gt "${opened:-0}" ] && return 0
    sleep 0.1; j=$((j + 1))
  done
  tail -n 30 "$log"
  fail "New Game did not open the hangar"
}

# Fails the test when the log shows that a script failed (the program's error screen follows),
# naming $1 (the screenshot it follows).
check_no_script_failure() {
  ! grep -qF "Something went wrong in" "$log" ||
    fail "$1 follows a script error: $(grep -F "Something went wrong in" "$log" | head -n3 | tr '\n' ' ')"
}

# quit_game [SECONDS]: quits as a player does, with the window's close button (Escape opens the
# options on the title and the escape menu on the map). The program saves the settings and flushes
# the profile on the way out, so that the run's last autosave, which until then waits in the save
# cache, reaches the disk; it must end with code 0 within the time (20 seconds). The test's own look
# at the log (shot_check) comes first.
quit_game() {
  [ -z "$shot_check" ] || $shot_check "before quitting"
  close_game
  wait_exit "$pid" "${1:-20}"
  [ "$EXIT_CODE" = 0 ] || fail "the program did not quit cleanly by its window's close (exit $EXIT_CODE)"
  pid=""
}

# Presses the title's Continue (the head of its column) and waits for the run to load.
continue_run() {
  hold_click 150 232
  wait_for_line "$log" "Campaign: run loaded from" 10 || { tail -n 30 "$log"; fail "Continue did not load the run"; }
  sleep 1.5
}

# From the title screen (its landscape and buttons slid in) to a new run: "New Game" opens the
# hangar, its Start opens the advanced options, whose Start (its place is logged) launches the
# squad. Needs $win and $log.
new_run_from_title() {
  sleep 3
  new_game_to_hangar
  # The hangar slides in before its Start takes a click: on a busy machine that can take longer
  # than a second, so the click is made again a few times.
  sleep 1
  click_until "Advanced options: start at" 1005 67 "" 5 4 || { tail -n 30 "$log"; fail "Start did not open the advanced options"; }
  local sx sy
  read -r sx sy < <(grep -F "Advanced options: start at" "$log" | tail -n1 | sed 's/.*start at //')
  hold_click "$sx" "$sy"
  wait_for_line "$log" "Campaign: new run" 20 || { tail -n 30 "$log"; fail "the launch did not start a run"; }
}

# mission_in_region_0 MISSION: from the title a new run (new_run_from_title); the console's
# "island 0" enters the first island, whose office is closed and training offer answered, and
# "mission MISSION" and "region 0" start that mission there. Returns once its deployment has begun.
mission_in_region_0() {
  new_run_from_title
  console_command "island 0"
  wait_for_line "$log" "Campaign: island 0 entered" 10 || { tail -n 30 "$log"; fail "the island was not entered"; }
  wait_for_line "$log" "Office: opened" 10 || fail "the office did not greet the squad"
  click_until "Office: closed" 100 100 || fail "a click beside the office did not close it"
  answer_training_offer 450 415
  sleep 0.5
  console_command "mission $1"
  console_command "region 0"
  wait_for_line "$log" "Campaign: battle started in region 0" 15 || { tail -n 30 "$log"; fail "the $1 battle did not start"; }
  wait_for_line "$log" "Battle: deployment phase" 30 || fail "no deployment"
}

# Checks the layout of the screen on show, as the unit tests check each screen: the console's
# "layout" draws the next frame once more into a recording and logs each finding ("Layout: ...")
# and then "Layout check: <n> findings". A finding fails the test, named with $1 (the screenshot
# it follows). Needs $win and $log; costs about a second.
layout_check() {
  local start i=0 found tries=0
  start=$(wc -l < "$log" 2>/dev/null || echo 0)
  # A command typed while the machine is loaded can lose a key; unanswered, it is typed again.
  until [ $tries -ge 3 ]; do
    xdo key --window "$win" grave; xdo_sleep 0.25
    xdo type --window "$win" --delay 6 layout
    xdo key --window "$win" Return; xdo_sleep 0.2
    xdo key --window "$win" grave
    xdo_sync
    i=0
    while [ $i -lt 100 ] && ! tail -n +"$((start + 1))" "$log" | grep -q "^Layout check: "; do
      sleep 0.1; i=$((i + 1))
    done
    [ $i -lt 100 ] && break
    tries=$((tries + 1))
  done
  [ $i -lt 100 ] || { tail -n 20 "$log"; fail "$1: the layout check did not answer"; }
  found=$(tail -n +"$((start + 1))" "$log" | grep "^Layout: " |
    grep -vF -f <(grep -v '^#' "$(dirname "${BASH_SOURCE[0]}")/layout_allowed.txt" | grep -v '^$') || true)
  [ -z "$found" ] || fail "$1: the layout check found: $found"
}

# How many pixels of a screenshot show the null image: its checker is exactly #FF00FF, so only
# colours within rounding of it count. Colours of the game that lie near it, such as the time
# traveller's purple frame (255, 50, 255), are not taken for a missing picture.
# A test may count colours further from it ($2, 5% unless given) where its screens show none of
# those.
null_image_pixels() {
  convert "$1" -fuzz "${2:-5%}" -fill black +opaque '#FF00FF' -fill white -opaque '#FF00FF' -format '%[fx:round(mean*w*h)]' info:
}

# The colour of a picture's pixel ($2, $3) as "r,g,b".
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }

# shot NAME [keep]: keeps the window as $screens/<shot_prefix>NAME.png and fails the test when the
# program has ended (its crash report named), the window cannot be taken, or the picture shows the
# null image (the pictures the log says it did not find named). A test sets:
#   shot_prefix   the start of its screenshots' names (and of its kept logs: keep_log)
#   shot_settle   seconds the screen is given first
#   shot_pointer  "X Y SECONDS": the pointer rests there first (away from every tooltip) for the
#                 time, unless the second word is "keep"
#   shot_fuzz     how near the null image's magenta a colour counts (null_image_pixels)
#   shot_check    a command given NAME after each screenshot: the test's own look at the log
shot_prefix="" shot_settle=0 shot_pointer="" shot_fuzz=5% shot_check=""
shot() {
  local file="$screens/$shot_prefix$1.png" n px py rest
  if [ -n "$shot_pointer" ] && [ "${2:-}" != keep ]; then
    read -r px py rest <<< "$shot_pointer"
    xdo mousemove --window "$win" "$px" "$py"; xdo_sleep "$rest"; xdo_sync
  fi
  [ "$shot_settle" = 0 ] || sleep "$shot_settle"
  # A program that died has no window to take: its crash report is the failure.
  if [ -n "${pid:-}" ] && ! kill -0 "$pid" 2>/dev/null; then
    fail "before $1 the program ended: $(grep -A3 EXCEPTION "$log" 2>/dev/null | head -n 4 | tr '\n' ' ')"
  fi
  timeout 20 import -window "$win" "$file" || fail "no screenshot $1"
  n=$(null_image_pixels "$file" "$shot_fuzz")
  [ "$n" -eq 0 ] || fail "$1 shows the null image ($n magenta pixels): $(grep -F "Image not found" "$log" 2>/dev/null | tr '\n' ' ')"
  [ -z "$shot_check" ] || $shot_check "$1"
}
# A test that starts the program more than once keeps each start's log beside its screenshots as
# <shot_prefix>log<start>.txt: every start writes a new one. relaunch_game keeps the last start's
# log and starts the program again with an empty one (launch_game).
starts=0
keep_log() { [ -f "$log" ] && cp "$log" "$screens/${shot_prefix}log$starts.txt"; }
relaunch_game() { keep_log; starts=$((starts + 1)); rm -f "$log"; launch_game; }
# The first value of a key in the run save ($save).
saved() { tr ',' '\n' < "$save" | grep -F "[\"$1\"]" | head -n1 | sed 's/.*= *//' | tr -d ' \t'; }

# Controller and touch play. test_input_begin (before the program starts) names the test's step
# file in VORNHOLT_TEST_INPUT: the program then attaches a virtual game controller and follows the
# file, turning each line into the joystick state or touch events a real pad or finger gives.
# `pad tap a`, `pad press dpdown`, `pad axis leftx -32768`, `pad wait 0.5`; `finger down X Y`,
# `finger move X Y`, `finger up X Y`, `finger touch X Y`, `finger hold X Y SECONDS` (X, Y in window
# pixels). Each helper returns once the program has taken the step (it logs "Test input: <step>")
# and the step has had its time, as the xdotool helpers return once their input is made.
test_input_begin() {
  steps="$home/steps.txt"
  : > "$steps"
  export VORNHOLT_TEST_INPUT="$steps"
}
test_input_step() {
  local line="$*" before i=0
  before=$(grep -cxF -- "Test input: $line" "$log" 2>/dev/null || true)
  echo "$line" >> "$steps"
  while [ "$(grep -cxF -- "Test input: $line" "$log" 2>/dev/null || true)" -le "${before:-0}" ]; do
    sleep 0.05; i=$((i + 1))
    [ $i -lt 600 ] || { tail -n 20 "$log"; fail "the program did not take the step: $line"; }
  done
  # A step's own time, and a frame or two for the game to act on its release.
  case "$1" in
    tap | touch) sleep 0.2 ;;
    hold) sleep "$(awk -v s="$4" 'BEGIN { print s + 0.15 }')" ;;
    wait) sleep "$2" ;;
    *) sleep 0.1 ;;
  esac
}
pad() { test_input_step "$@"; }
finger() {
  case "$1" in
    touch | hold) test_input_step "$@" ;;
    *) test_input_step finger "$@" ;;
  esac
}
# Taps the pad's buttons in order, each once taken.
pad_taps() { local b; for b in "$@"; do test_input_step tap "$b"; done; }

# The middle of the 40-pixel square holding the most of a colour ($2) in a screenshot ($1), away
# from the points already tried ($3: "x,y x,y ...").
colour_target() {
  convert "$1" -fill black +opaque "$2" txt:- | awk -F'[,: ]+' -v colour="$2" -v tried="$3" '
    $0 ~ colour { n[int($1 / 40) "," int($2 / 40)]++ }
    END { split(tried, t, " "); best = 0
          for (c in n) { split(c, p, ","); x = p[1] * 40 + 20; y = p[2] * 40 + 20; near = 0
                         for (i in t) { split(t[i], q, ","); if ((q[1] - x) ^ 2 + (q[2] - y) ^ 2 < 120 ^ 2) near = 1 }
                         if (!near && n[c] > best) { best = n[c]; bx = x; by = y } }
          if (best > 0) print bx, by }'
}

# The battle chooser (tools/run_helper.lua, loaded with dofile through the console) answers through
# the console's script mode; a loaded machine may take a while to type the question. Call these in
# $(...).
ask() { console_answer "$1" 30; }
# "<turn> <player units> <ready> <enemies> <grid>/<most>".
battle_state() { ask "E2E.State()"; }
# "<type> <health>" of the unit on space ($1, $2), or "none".
unit_at() { ask "local u = Board:GetPawn(Point($1, $2)) answer = u and (u:GetType() .. ' ' .. u:GetHealth()) or 'none'"; }
# How often the chooser saw the board come to rest after an action.
settled() { count "E2E: the board settled"; }
# The chooser's next move (E2E.Plan with the arguments given); while the board still plays an
# action out it answers "busy" and is asked again, twelve seconds at most.
next_plan() {
  local plan tries=0
  while :; do
    plan=$(ask "E2E.Plan(${1:-})")
    [ "$plan" = busy ] || { echo "$plan"; return 0; }
    [ $tries -lt 40 ] || { echo busy; return 0; }
    sleep 0.3; tries=$((tries + 1))
  done
}
# act MX MY TX TY FX FY: the mech on (MX, MY) is picked, moved to (TX, TY) unless that is where it
# stands, and fires its first weapon at (FX, FY); the chooser's "the board settled" is awaited
# after the move (5 s) and the shot (8 s). A test whose tips can come up meanwhile sets act_tips to
# a command that closes them and sets closed_any=1 when it closed one: it runs before the pick and
# after the move, and a mech put down by a closed tip is picked up again.
act_tips="" closed_any=0
act() {
  local mx=$1 my=$2 tx=$3 ty=$4 fx=$5 fy=$6 before
  [ -z "$act_tips" ] || $act_tips
  click_space "$mx" "$my"
  if [ "$mx $my" != "$tx $ty" ]; then
    before=$(settled)
    click_space "$tx" "$ty"
    wait_more "E2E: the board settled" "$before" 5 || true
  fi
  if [ -n "$act_tips" ]; then
    $act_tips
    [ "$closed_any" = 0 ] || click_space "$tx" "$ty"
  fi
  key 1
  before=$(settled)
  click_space "$fx" "$fy"
  wait_more "E2E: the board settled" "$before" 8 || true
}
# close_picture_tutorial NAME X Y: a page of the picture tutorials stands over the screen until its
# Continue at (X, Y) (below the page's bottom right; pages differ in size) is pressed. It is pressed
# until the log says the slideshow closed, five times at most; the first page is kept as the
# screenshot NAME.
close_picture_tutorial() {
  local name="$1" x="$2" y="$3" tries=0
  while [ "$(count "Picture tutorial: page")" -gt "$(count "Picture tutorial: closed")" ]; do
    [ $tries -lt 5 ] || { shot "${name}_stuck"; fail "the picture tutorial's Continue did not close it"; }
    [ $tries -eq 0 ] && { sleep 1; shot "$name"; }
    hold_click "$x" "$y"
    sleep 0.5
    tries=$((tries + 1))
  done
}
# Drops the mechs on the deployment spaces the chooser named ($@: "x y x y ..."): each click drops
# the next mech at once. Once three have had their clicks the board is asked after each click, and
# a click lost on a loaded machine is made on the next space. Prints the board's last answer
# (battle_state; empty when it was never asked or did not answer).
drop_mechs() {
  local clicks=0 placed=0 state=""
  while [ $# -ge 2 ] && [ "$placed" -lt 3 ]; do
    click_space "$1" "$2"; shift 2
    clicks=$((clicks + 1))
    [ $clicks -ge 3 ] || continue
    state=$(battle_state)
    read -r _ placed _ <<< "$state"
    [ -n "$placed" ] || break
  done
  echo "$state"
}

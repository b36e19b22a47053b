# Sourced by the test command: the shares it runs, in the foreground or in the background, and the
# record of each for the summary. Needs $logs (the folder each share's output goes to).
#
# A background share writes its own exit code and length beside its output as it ends
# (<file>.code, <file>.seconds), and `finish` reads the code from there. Asking the shell instead
# (`wait <pid>`) is not safe: bash keeps a finished background job's status only until a later
# child of the same shell gets the same process id, and a run that starts processes every second
# for most of an hour wraps the ids on a machine whose pid_max is 32768; `wait` then answers 127
# ("not a child of this shell") for a share that passed.

summary=()
failed=()
# record <name> <code> <seconds>
record() {
  local name="$1" code="$2" seconds="$3"
  if [ "$code" = 0 ]; then
    summary+=("passed  $name ($seconds s)")
  else
    summary+=("FAILED  $name ($seconds s)")
    failed+=("$name")
  fi
}
# Runs a share in the foreground; a failure is recorded and the shares after it still run.
share() {
  local name="$1" start=$SECONDS code=0
  shift
  echo "==== $name"
  # Kept beside the background shares' output too, so that the summary can name what failed.
  "$@" 2>&1 | tee "$logs/${name// /_}.log" || code=$?
  record "$name" "$code" "$((SECONDS - start))"
}

# The shares that play in the background: each in a process group of its own (setsid), so that a
# run that stops early ends them with everything they started (their X servers among them).
background=()
stop_background() {
  local p
  [ "${#background[@]}" -eq 0 ] || echo "the run stopped early: ending the shares still in the background (their output so far: $logs/)"
  for p in "${background[@]}"; do kill -- "-$p" 2>/dev/null || true; done
}
declare -A share_pid share_start share_file
# start_share <name> <file> <command...>: starts a share in the background, its output to
# $logs/<file>.log; `finish` waits for it.
start_share() {
  local name="$1" file="$2"
  shift 2
  echo "==== $name: started in the background (its output: $logs/$file.log, printed when it ends)"
  rm -f "$logs/$file.seconds" "$logs/$file.code"
  # shellcheck disable=SC2016  # the inner shell expands them
  setsid bash -c '"$@"; code=$?; echo "$SECONDS" > "$0.seconds"; echo "$code" > "$0.code"; exit "$code"' \
    "$logs/$file" "$@" > "$logs/$file.log" 2>&1 < /dev/null &
  share_pid[$name]=$!
  share_start[$name]=$SECONDS
  share_file[$name]=$file
  background+=("$!")
}
# True while a background share has not written its exit code. (Not `kill -0 <pid>`: once the ids
# wrap, another process may hold the share's old id.)
share_running() {
  [ ! -e "$logs/${share_file[$1]}.code" ] && kill -0 "${share_pid[$1]}" 2>/dev/null
}
# finish <name>: waits for a background share to end, prints its output and records its result.
finish() {
  local name="$1" code seconds file="$logs/${share_file[$1]}"
  # Waits until the share's shell has ended (its code is written last); then reaps it if this shell
  # still knows it. Its status is read from the file alone.
  while share_running "$name"; do sleep 1; done
  wait "${share_pid[$name]}" 2>/dev/null || true
  seconds=$(cat "$file.seconds" 2>/dev/null || echo "$((SECONDS - ${share_start[$name]}))")
  echo "==== $name (ended after $seconds s; its output follows)"
  cat "$file.log"
  code=$(cat "$file.code" 2>/dev/null || true)
  if ! [[ "$code" =~ ^[0-9]+$ ]]; then
    echo "==== $name: ended without writing its exit code (killed?): counted as failed"
    code=1
  fi
  record "$name" "$code" "$seconds"
}

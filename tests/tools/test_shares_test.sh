#!/usr/bin/env bash
# The test command's background shares keep their results however long ago they ended: a share that
# passed is recorded as passed and one that failed as failed after the process ids have wrapped past
# theirs (bash then no longer knows the finished jobs), and a share that ended without writing its
# exit code is a failure that says so.
set -euo pipefail
shares="$1"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# shellcheck source=/dev/null
. "$shares"

start_share "green share" green bash -c 'echo all well; exit 0'
start_share "red share" red bash -c 'echo broken; exit 3'
# Killed before it can write its code, as a share ended from outside would be.
start_share "killed share" killed bash -c 'kill -9 $PPID; sleep 5'
for name in "green share" "red share" "killed share"; do
  for _ in $(seq 300); do share_running "$name" || break; sleep 0.1; done
  ! share_running "$name" || fail "$name never ended"
done

# Wrap the process ids past the finished shares' ones, as a long run does: children of this shell
# are started until one gets an id at or past the highest of them after the ids have turned over.
pid_max=$(cat /proc/sys/kernel/pid_max)
target=0
for name in "green share" "red share" "killed share"; do
  [ "${share_pid[$name]}" -gt "$target" ] && target=${share_pid[$name]}
done
if [ "$pid_max" -le 131072 ]; then
  # Threads take ids from the same range and are cheap to start: they turn the ids over up to just
  # below the target, and this shell's own children take it from there (bash forgets a finished job
  # only when a child of its own gets the job's id).
  python3 - "$target" <<'PY'
import sys, threading
target, last, wrapped = int(sys.argv[1]), 0, False
for _ in range(400000):
    got = []
    t = threading.Thread(target=lambda: got.append(threading.get_native_id()))
    t.start(); t.join()
    wrapped = wrapped or got[0] < last
    last = got[0]
    if wrapped and last >= target - 40:
        break
PY
  first=$(echo "$BASHPID") wrapped=0
  [ "$first" -le "$target" ] && wrapped=1
  p=$first
  for _ in $(seq $((pid_max * 2))); do
    [ "$wrapped" = 1 ] && [ "$p" -ge "$target" ] && break
    p=$(echo "$BASHPID")
    [ "$p" -lt "$first" ] && wrapped=1
  done
  [ "$wrapped" = 1 ] && [ "$p" -ge "$target" ] || fail "the process ids did not wrap past $target"
  # The shell has lost the finished job (the fault this guards against), unless no child got its id.
  code=0; wait "${share_pid[green share]}" 2>/dev/null || code=$?
  echo "after the wrap, bash's own wait for the green share answers $code"
else
  echo "pid_max is $pid_max: the ids are not wrapped here; finish is asked from a subshell, which knows no job"
fi

# From a subshell as well: there `wait` knows none of the jobs, whatever the ids did.
out="$( (finish "green share"; finish "red share"; finish "killed share"; printf '%s\n' "${summary[@]}" "failed: ${failed[*]}") 2>&1)"
echo "$out"
grep -q "^passed  green share" <<<"$out" || fail "a share that passed was not recorded as passed"
grep -q "^FAILED  red share" <<<"$out" || fail "a share that failed was not recorded as failed"
grep -q "^FAILED  killed share" <<<"$out" || fail "a share that wrote no exit code was not recorded as failed"
grep -q "killed share: ended without writing its exit code" <<<"$out" || fail "the missing code was not said"
grep -q "^all well$" <<<"$out" && grep -q "^broken$" <<<"$out" || fail "a share's output was not printed"
grep -q "^failed: red share killed share$" <<<"$out" || fail "the failed shares are not the red and the killed one"

# And in this shell, after the wrap.
finish "green share"; finish "red share"
[ "${summary[0]%% (*}" = "passed  green share" ] || fail "after the wrap: ${summary[0]}"
[ "${summary[1]%% (*}" = "FAILED  red share" ] || fail "after the wrap: ${summary[1]}"
echo "PASS"

#!/usr/bin/env bash
# Runs the whole unit-test binary once in one process, in a shuffled order, so that a test that
# leaves program-wide state behind (or needs what another left) fails here. The seed is printed
# first; VORNHOLT_TEST_SEED=<seed> replays that order.
set -u
binary="$1"
shift
seed="${VORNHOLT_TEST_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}"
echo "one-process shuffled unit tests, seed $seed (replay: VORNHOLT_TEST_SEED=$seed ctest -R unit_tests_one_process_shuffled)"
"$binary" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 "$@"
status=$?
[ "$status" -eq 0 ] || echo "one-process shuffled unit tests failed with seed $seed"
exit "$status"

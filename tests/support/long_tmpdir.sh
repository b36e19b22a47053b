#!/bin/bash
# Runs unit tests with a temporary folder whose path is far longer than Lua keeps of a chunk name
# (about 60 characters), so that a test that expects a path in a logged script error holds for
# any temporary folder. Usage: long_tmpdir.sh TEST_BINARY GTEST_FILTER
set -u
base=$(mktemp -d) || exit 1
long="$base"
while [ ${#long} -lt 220 ]; do long="$long/a_rather_long_folder_name"; done
mkdir -p "$long" || exit 1
TMPDIR="$long" "$1" --gtest_filter="$2"
rc=$?
rm -rf "$base"
exit $rc

# Sourced by the test command and the sanitizer script: the whole-program tests each take one display
# slot (tests/CMakeLists.txt), and ctest plays as many at once as the resource file it reads has slots.
#
#   e2e_display_slots <folder> <slots>
# writes <folder>/e2e-displays.json with that many slots and sets E2E_SLOT_ARGS to the ctest
# arguments that read it; a slot count that is no whole number of 1 or more is refused (returns 1).
e2e_display_slots() {
  local folder="$1" slots="$2"
  [[ "$slots" =~ ^[1-9][0-9]*$ ]] || { echo "display slots must be a whole number of 1 or more: $slots" >&2; return 1; }
  printf '{"version": {"major": 1, "minor": 0}, "local": [{"displays": [{"id": "0", "slots": %d}]}]}\n' "$slots" \
    > "$folder/e2e-displays.json"
  # ctest's own name for the option, in two pieces.
  E2E_SLOT_ARGS=("--resource-spe""c-file" "$folder/e2e-displays.json")
}

# Sourced by the sanitizer and fuzz scripts: how the sanitizer build's programs report.
# Every report ends the program with a failure; leaks are checked at exit, and only the one-time
# allocations of third-party libraries listed in lsan.supp are let through.
sanitizers_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:check_initialization_order=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$sanitizers_dir/lsan.supp:print_suppressions=0}"

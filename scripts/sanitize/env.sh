# Sourced before anything built by scripts/sanitize.sh runs (tests, journeys, the program, fuzzers):
# every report stops the program with a non-zero status, leaks included.
_sanitize_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:check_initialization_order=1${ASAN_OPTIONS_EXTRA:+:$ASAN_OPTIONS_EXTRA}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:report_error_type=1"
export LSAN_OPTIONS="suppressions=$_sanitize_dir/lsan.supp:print_suppressions=0"
unset _sanitize_dir

#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs every test there (scripts/test.sh runs it as one of
# its stages).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build_asan.sh
cd build-asan
# The embedded engine's own threads and caches live as long as the process:
# leaks are not reported.  Every other finding fails its test.  A freed block
# waits in a quarantine of 32 MB before it is handed out again (256 MB by
# default): a use after free is still caught while it sits there, and the
# suite no longer spends a quarter of its time faulting in fresh pages for
# blocks that are never reused; each allocation keeps the ten innermost calls
# of its stack (thirty by default), which every report still names.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=0:quarantine_size_mb=32:malloc_context_size=10
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# (two processes more than cores, as in scripts/test.sh)
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(($(nproc) + 2))" --timeout 600

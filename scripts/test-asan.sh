#!/usr/bin/env bash
# The whole test suite built with clang 14 under AddressSanitizer and UndefinedBehaviorSanitizer, then run by ctest;
# the fuzz targets come out of the same build (scripts/run-fuzz.sh runs them). usage: scripts/test-asan.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-asan}"
jobs="${JOBS:-$(nproc)}"
bash scripts/configure-asan.sh "$build"
cmake --build "$build" -j "$jobs"
# Leaks are errors except those of the system libraries listed in lsan.supp; undefined behaviour stops a test.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:check_initialization_order=1:strict_init_order=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}"
cd "$build"
ctest --output-on-failure -j "$jobs"

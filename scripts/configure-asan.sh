#!/usr/bin/env bash
# Configures one clang build with AddressSanitizer and UndefinedBehaviorSanitizer and the libFuzzer targets,
# shared by scripts/test-asan.sh (the whole suite under the sanitizers) and scripts/run-fuzz.sh (the fuzz runs).
# usage: scripts/configure-asan.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-asan}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DBRINDLE_SANITIZE=ON -DBRINDLE_FUZZ=ON >/dev/null

#!/usr/bin/env bash
# Builds every fuzz/*_fuzz.cpp in the sanitizer build (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer; the one scripts/test-asan.sh uses) and runs each for SECONDS (default 60).
# The seeds in fuzz/corpus/<target>/ (the inputs of past crashes among them) run first, so each run is also a
# regression test. usage: scripts/run-fuzz.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-60}"
build="${2:-build-asan}"
jobs="${JOBS:-$(nproc)}"
# The sanitizers' own shadow memory counts towards the resident size; one allocation may not exceed malloc_mb.
rss_mb="${FUZZ_RSS_LIMIT_MB:-768}"
malloc_mb="${FUZZ_MALLOC_LIMIT_MB:-128}"
bash scripts/configure-asan.sh "$build"
targets=()
known="$(cmake --build "$build" --target help)"
for src in fuzz/*_fuzz.cpp; do
  [ -e "$src" ] || continue
  t="$(basename "$src" .cpp)"
  # A target whose decoder is not in the tree yet is left out by fuzz/CMakeLists.txt.
  grep -q "\.\.\. $t\$" <<<"$known" || { echo "run-fuzz: $t not configured, skipped"; continue; }
  targets+=("$t")
done
[ ${#targets[@]} -gt 0 ] || { echo "run-fuzz: no fuzz targets"; exit 0; }
cmake --build "$build" -j "$jobs" --target "${targets[@]}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
passed=0
failed=0
for t in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$t"
  artifacts="$build/fuzz-artifacts/$t/"
  mkdir -p "$corpus" "$artifacts"
  seeds="fuzz/corpus/$t"
  echo "== $t for ${secs}s"
  # The decoders log every rejected input; -close_fd_mask=2 keeps that off the output (crash reports still show).
  # Memory limits low enough that an input which makes a decoder take hundreds of megabytes is a failure.
  if "$build/fuzz/$t" -max_total_time="$secs" -rss_limit_mb="$rss_mb" -malloc_limit_mb="$malloc_mb" -timeout=10 -close_fd_mask=2 -print_final_stats=1 \
       -artifact_prefix="$artifacts" "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) 2>&1 | tail -n 25; then
    passed=$((passed + 1))
  else
    echo "run-fuzz: $t FAILED; the input is in $artifacts (add it to $seeds once fixed)"
    failed=$((failed + 1))
    status=1
  fi
done
echo "fuzz: $passed passed, $failed failed"
exit $status

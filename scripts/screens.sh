#!/usr/bin/env bash
# Regenerates docs/screens/: every scene, phase and popup at 540 x 960, 1080 x 2340 and 768 x 1024, drawn by the
# software renderer while the layout test walks them (tests/screens/layout_test.cpp). Usage: scripts/screens.sh [BUILD]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
make -C "$root" build BUILD="$(realpath --relative-to="$root" "$build")" JOBS="${JOBS:-4}" >/dev/null
out="$root/docs/screens"
rm -rf "$out"
mkdir -p "$out"
BRINDLE_SHOT_DIR="$out" "$build/tests/game_tests" \
  --gtest_filter='Shapes/LayoutTest.*/540x960:Shapes/LayoutTest.*/1080x2340:Shapes/LayoutTest.*/768x1024' \
  --gtest_brief=1
# Smaller files for the repository when pngquant is there (apt-get install pngquant); the pictures stay as drawn
# otherwise.
if command -v pngquant >/dev/null; then
  find "$out" -name '*.png' -print0 | xargs -0 -n 16 pngquant --force --skip-if-larger --ext .png --quality 70-95 || true
fi
echo "screenshots in $out:"
find "$out" -name '*.png' | sort | sed "s|$root/||"

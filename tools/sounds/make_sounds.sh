#!/usr/bin/env bash
# Rebuilds assets/sounds/*.ogg and assets/music/*.ogg from SoundGen.cpp (needs g++ and sox with Vorbis).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -Wall -Wextra -o "$work/soundgen" "$here/SoundGen.cpp"
"$work/soundgen" "$work"
mkdir -p "$root/assets/sounds" "$root/assets/music"
for f in "$work"/sfx_*.wav; do
  name="$(basename "$f" .wav)"; name="${name#sfx_}"
  sox "$f" -C 4 "$root/assets/sounds/$name.ogg"
done
for f in "$work"/bgm_*.wav; do
  name="$(basename "$f" .wav)"; name="${name#bgm_}"
  sox "$f" -C 3 "$root/assets/music/$name.ogg"
done
echo "make_sounds: wrote $(ls "$root/assets/sounds" | wc -l) effects and $(ls "$root/assets/music" | wc -l) tracks"

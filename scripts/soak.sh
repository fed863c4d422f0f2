#!/usr/bin/env bash
# Soak run: the game plays itself headless at the fixed step for GAME_SECONDS of game time (default 3600) while
# this script samples its resident size. Fails when memory keeps growing, an Error entry is logged, or the mean
# frame time passes the budget. usage: scripts/soak.sh [GAME_SECONDS] [PROGRAM] -- [extra program options]
#   SOAK_PLAY: the options that make the game play itself (default: the autoplayer's, when the program has one)
#   SOAK_BUDGET_MS: mean frame time budget in ms (default 16.7, one frame at 60 fps)
#   SOAK_GROWTH_KB: allowed growth of the resident size from the end of the first quarter (warm-up) to the end (default 8192)
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-3600}"
prog="${2:-build/brindle}"
shift $(( $# >= 2 ? 2 : $# ))
[ "${1:-}" = "--" ] && shift
extra=("$@")
frames=$((secs * 60))
budget="${SOAK_BUDGET_MS:-16.7}"
growth="${SOAK_GROWTH_KB:-8192}"
[ -x "$prog" ] || { echo "soak: no program at $prog (make build first)"; exit 2; }
work="$(mktemp -d /tmp/brindle-soak-XXXXXX)"
if [ -z "${SOAK_PLAY+x}" ]; then
  SOAK_PLAY=""
  if "$prog" --help | grep -q -- '--autoplay'; then
    # Boards played to their clear and left, over and over, within the autoplayer's step limit; the frame
    # limit ends the run, so whatever the plays leave of the hour the game idles on the main scene.
    { echo title
      for _ in $(seq 1 300); do echo "new 3"; echo solve; echo leave; done
      for _ in $(seq 1 6); do echo "wait 600"; done
    } > "$work/play.txt"
    SOAK_PLAY="--autoplay=$work/play.txt"
  fi
fi
out="$work/output.txt"
samples="$work/rss.txt"
echo "soak: $frames frames (${secs}s of game time), play options '${SOAK_PLAY}', folder $work"
start=$(date +%s.%N)
# shellcheck disable=SC2086
"$prog" --headless --fixed-step --size 180x320 --seed 1 --frames "$frames" --data-dir "$work/data" \
  --cache-dir "$work/cache" $SOAK_PLAY "${extra[@]}" > "$out" 2>&1 &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && echo "$(date +%s.%N) $rss" >> "$samples"
  sleep 1
done
wait "$pid" && rc=0 || rc=$?
end=$(date +%s.%N)
fail=0
[ "$rc" -eq 0 ] || { echo "soak: the program exited with $rc"; fail=1; }
n=$(wc -l < "$samples")
[ "$n" -ge 2 ] || { echo "soak: too short to sample"; exit 1; }
peak=$(awk 'BEGIN{m=0} {if ($2>m) m=$2} END{print m}' "$samples")
final=$(tail -n 1 "$samples" | awk '{print $2}')
early=$(awk -v k=$(( n / 4 > 2 ? n / 4 : 2 )) 'NR==k {print $2}' "$samples")
wall=$(echo "$end - $start" | bc -l)
frame_ms=$(echo "$wall * 1000 / $frames" | bc -l)
errors=$(grep -cE '^\[(Error|Assert|Exception)\]' "$out" || true)
solved=$(grep -c 'Autoplay solved' "$out" || true)
printf 'soak: wall %.1f s, mean frame %.3f ms (budget %s ms)\n' "$wall" "$frame_ms" "$budget"
echo "soak: resident size after the first quarter (warm-up) ${early} kB, peak ${peak} kB, final ${final} kB ($n samples)"
echo "soak: ${errors} Error/Assert/Exception entries, ${solved} boards solved by the autoplayer"
if [ $((final - early)) -gt "$growth" ]; then echo "soak: memory grew by $((final - early)) kB"; fail=1; fi
if [ "$errors" -gt 0 ]; then grep -E '^\[(Error|Assert|Exception)\]' "$out" | sort | uniq -c | head -20; fail=1; fi
if [ "$(echo "$frame_ms > $budget" | bc -l)" = 1 ]; then echo "soak: frames over budget"; fail=1; fi
[ "$fail" -eq 0 ] && { echo "soak: passed"; rm -rf "$work"; } || echo "soak: FAILED (kept $work)"
exit "$fail"

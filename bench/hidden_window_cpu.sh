#!/usr/bin/env bash
# CPU of the game while its window is hidden (unmapped, as a minimised window is), from /proc/PID/stat, under Xvfb.
# usage: [MODE=covered] bench/hidden_window_cpu.sh PROGRAM [SECONDS] [SCRATCH_DIR]
# MODE=covered leaves the window mapped and covers it whole with another (bench/cover_window.py, an override-redirect
# window: Xvfb has no window manager nor compositor) instead of unmapping it.
# Prints the CPU of one core used while visible and while hidden (or covered), the frames drawn while hidden (from
# the log) and the frames drawn in the half second after the window shows again (from the frame log).
set -euo pipefail
program="$1"
mode="${MODE:-hidden}"
case "$mode" in
  hidden | covered) ;;
  *) echo "MODE is hidden or covered, not '$mode'" >&2; exit 2 ;;
esac
seconds="${2:-20}"
scratch="${3:-$(mktemp -d)}"
mkdir -p "$scratch"
if [ -z "${INSIDE_XVFB:-}" ]; then
  INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$program" "$seconds" "$scratch"
fi
log="$scratch/data/brindle.log"
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
waitlog() {  # the log line, at most 30 s
  for _ in $(seq 1 300); do grep -q "$1" "$log" 2>/dev/null && return 0; sleep 0.1; done
  echo "no '$1' in the log" >&2; return 1
}
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR="$scratch/no-session"
"$program" --no-check-ver --data-dir "$scratch/data" --cache-dir "$scratch/cache" --frame-log "$scratch/frames.txt" \
  > "$scratch/out.txt" 2>&1 &
pid=$!
cover=""
trap 'kill -TERM $pid ${cover} 2>/dev/null || true' EXIT
waitlog "Sign-In Successfully"
win=$(xdotool search --sync --name "Brindle Puzzle" | head -n 1)
hz=$(getconf CLK_TCK)
a=$(ticks $pid); sleep "$seconds"; b=$(ticks $pid)
echo "visible $seconds s: $((b - a)) ticks of $((seconds * hz)) = $(awk "BEGIN{printf \"%.2f\", 100*($b-$a)/($seconds*$hz)}") % of one core"
if [ "$mode" = covered ]; then
  # At most the measured time and a minute more; taken away (by its id) when the measuring is done.
  python3 "$(dirname "$0")/cover_window.py" "$win" $((seconds + 60)) > "$scratch/cover.txt" 2>&1 &
  cover=$!
  waitlog "Window covered"
else
  xdotool windowunmap "$win"
  waitlog "Window hidden"
fi
a=$(ticks $pid); sleep "$seconds"; b=$(ticks $pid)
echo "$mode $seconds s: $((b - a)) ticks of $((seconds * hz)) = $(awk "BEGIN{printf \"%.2f\", 100*($b-$a)/($seconds*$hz)}") % of one core"
if [ "$mode" = covered ]; then
  kill -TERM "$cover"
  wait "$cover" || true
  cover=""
else
  xdotool windowmap "$win"
fi
waitlog "Window shown"
hidden=$(grep -o "no frames after frame [0-9]*" "$log" | head -n 1 | awk '{print $NF}')
shown=$(grep -o "drawing again from frame [0-9]*" "$log" | head -n 1 | awk '{print $NF}')
echo "frames drawn while $mode: $((shown - hidden))"
sleep 0.5
kill -TERM $pid
wait $pid || true
trap - EXIT
echo "frames drawn after showing again: $(awk -v f="$shown" '$2 > f' "$scratch/frames.txt" | wc -l)"

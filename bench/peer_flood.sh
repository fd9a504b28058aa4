#!/bin/sh
# A flood from a network peer against the real program, waiting as the server under Xvfb
# in a network namespace of its own: the program's memory at its peak, how long it stays
# busy (over half a core) after the flood ends, and how long it takes to end on SIGTERM.
# Usage: peer_flood.sh <obrix binary> <data directory> <p|g|c> <seconds>   (as root)
[ -n "${IN_NETNS:-}" ] || exec unshare -n env IN_NETNS=1 sh "$0" "$@"
ip link set lo up
obrix=$(realpath "$1") data=$(realpath "$2") kind=$3 seconds=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pid=""
trap 'kill $pid $xvfb 2>/dev/null; rm -rf "$work"' EXIT
Xvfb -noreset -nolisten tcp -screen 0 1280x520x24 -displayfd 3 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
while [ ! -s "$work/display" ]; do sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
mkdir -p "$work/home" && cp -r "$data/graphics" "$data/styles" "$data/sounds" "$work/"
printf 'game_style = 4\n' >"$work/home/.obrixrc"
printf '3 Srv\n' >"$work/Obrix.Players"
(cd "$work" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy HOME="$work/home" \
    XDG_DATA_HOME="$work/home/.local/share" exec "$obrix" -w -n -d=24 >"$work/log" 2>&1) &
pid=$!
key() { xdotool key --delay 120 "$@"; sleep 1; }
until grep -q "Video Mode:" "$work/log" 2>/dev/null; do sleep 0.1; done
xdotool search --sync --onlyvisible --pid "$pid" >/dev/null
xdotool mousemove 320 240
sleep 1; key x; key Return; key Return; key Down Return
until grep -q "accepting connections" "$work/log"; do sleep 0.1; done
sent=$(python3 "$here/peer_flood.py" "$kind" "$seconds")
flood_end=$(date +%s.%N)
# CPU ticks (1/100 s) of the program over each tenth of a second, until it is quiet.
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
last=$(cpu); quiet_at=""
while [ -z "$quiet_at" ]; do
    sleep 0.1
    now=$(cpu)
    [ $((now - last)) -le 5 ] && quiet_at=$(date +%s.%N)
    last=$now
done
peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
term_at=$(date +%s.%N)
kill -TERM "$pid"
while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
gone_at=$(date +%s.%N)
echo "flood of '$kind' for $seconds s: $sent bytes sent"
echo "memory at peak: $((peak / 1024)) MB"
echo "busy after the flood: $(echo "$quiet_at - $flood_end" | bc) s"
echo "SIGTERM to exit: $(echo "$gone_at - $term_at" | bc) s"
grep -E 'recording|Network Error|WARNING' "$work/log" | head -5

#!/bin/sh
# CPU share of one core (user + system, from /proc) the game takes while it waits: the
# welcome screen, the menu over its demonstration, a paused game and a notice, each for
# SECONDS_EACH seconds (20), in a window under a private Xvfb at 1920 x 1080.
#   bench/idle_cpu.sh PROGRAM DATA_DIR [game options, e.g. -n]
# Needs Xvfb and xdotool (and ImageMagick's import for SHOTS=DIR, a picture of the
# whole Xvfb screen at each stage). The game runs on a copy of DATA_DIR and makes one player, "Bob".
set -e
program=$(readlink -f "$1"); data=$2; shift 2
seconds=${SECONDS_EACH:-20}
work=$(mktemp -d)
cp -r "$data" "$work/data"
rm -f "$work/data/Obrix.Players" "$work/data/Obrix.Scores"
Xvfb -noreset -screen 0 1920x1080x24 -displayfd 3 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $game $xvfb 2>/dev/null; rm -rf "$work"' EXIT
while [ ! -s "$work/display" ]; do sleep 0.2; done
export DISPLAY=":$(cat "$work/display")"
cd "$work/data"
HOME="$work" XDG_DATA_HOME="$work/xdg" SDL_AUDIODRIVER=dummy "$program" -w "$@" >"$work/log" 2>&1 &
game=$!
sleep 3
cpu() {  # user + system clock ticks of the game so far
    awk '{ print $14 + $15 }' "/proc/$game/stat"
}
measure() {
    [ -n "$SHOTS" ] && import -window root "$SHOTS/$1.png"
    before=$(cpu); sleep "$seconds"; after=$(cpu)
    hz=$(getconf CLK_TCK)
    echo "$1: $(echo "$before $after $hz $seconds" | awk '{ printf "%.1f", 100 * ($2 - $1) / $3 / $4 }') % of a core"
}
key() { xdotool key "$@"; sleep 1.5; }
measure welcome                             # any event, the window's focus too, ends it
xdotool search --sync --name "Velmora Tumblor" windowfocus --sync
xdotool key shift                           # a window focused already sends no focus event
sleep 1.5
measure menu
key Return                                  # Play! (a solo game)
key Return                                  # a new player ...
xdotool type --delay 100 Bob; key Return    # ... named Bob
key 2 Return                                # at level 2
key Return                                  # Bob plays
key p
measure paused
key p
xdotool key --repeat 50 --delay 400 s       # drops pile up until the board is lost
sleep 2
measure notice

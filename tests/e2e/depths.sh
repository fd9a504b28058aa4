#!/bin/sh
# Every depth a player may ask for (-d=15, 16, 24, 32) gives a game that starts, shows its
# welcome screen in a window twice as large and leaves with q; a depth the display cannot
# give is replaced by one it can, and the log says which.
# Usage: depths.sh <obrix binary> <data directory>
obrix=$1 data=$2
. "$(dirname "$0")/lib.sh"

start_x
for depth in 15 16 24 32; do
    who=d$depth
    new_player "$who"
    start_game "$who" -d=$depth -x=2
    place "$pid" 0
    shot "$work/$who.png" 1280 520 0 0
    [ -n "$(content_box "$work/$who.png")" ] || fail "$depth bits: the welcome screen is blank"
    grep -F "Video Mode:" "$work/$who/log"
    sleep 1; key x; sleep 1; key q
    wait_exit "$pid"
    [ "$status" -eq 0 ] || fail "$depth bits: exit status $status after q"
done
echo "every depth passed"

#!/bin/sh
# Two players at one machine: the second player's chooser knows who the first player is,
# so the one identity cannot play both boards.
# Usage: player_two.sh <obrix binary> <data directory>
obrix=$1 data=$2
. "$(dirname "$0")/lib.sh"

start_x
new_player pair
printf 'game_style = 3\n' >"$work/pair/home/.obrixrc"  # the menu offers two players
printf '5 Bob\n' >"$work/pair/Obrix.Players"
start_game pair
place "$pid" 0
sleep 1; key x; sleep 1; key Return    # welcome, "Play!"
sleep 1; key Return                    # player 1: Bob
sleep 1; key Up                        # player 2's chooser opens on a free item: back to Bob
sleep 1
shot "$work/chooser.png" 640 480 0 0
key Return                             # player 2 tries Bob too
sleep 1
shot "$work/after.png" 640 480 0 0
[ "$(differing_pixels "$work/chooser.png" "$work/after.png")" -eq 0 ] ||
    fail "player 2 could take player 1's identity"
key Down; key Down; key Return         # -- Cancel --
sleep 1; key q
wait_exit "$pid"
[ "$status" -eq 0 ] || fail "exit status $status after q"
echo "player two passed"

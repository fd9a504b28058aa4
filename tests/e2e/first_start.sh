#!/bin/sh
# A first start with no files, played as a person would: the welcome screen, the menu
# over its demonstration, "Play!", a new player typed in with a level (who then plays at
# once), a solo game in which a tap moves the piece one column, a held Right slides it to
# the wall and a held Down drops it; Escape gives up, back at the menu q quits. Then the
# preferences and the identity file hold what they must.
# Usage: first_start.sh <obrix binary> <data directory>
obrix=$1 data=$2
. "$(dirname "$0")/lib.sh"

start_x
new_player ann
start_game ann --debug-keys
place "$pid" 0
shot "$work/welcome.png" 640 480 0 0
[ -n "$(content_box "$work/welcome.png")" ] || fail "the welcome screen is blank"

sleep 1; key x                          # any key leaves the welcome screen
sleep 1; key Return                     # "Play!": the remembered game type, a solo game
wait_for_log ann "Cannot open Identity File"
key Return                              # -- New Player --
type_text "Ann"; key Return
type_text "4"; key Return
wait_for_line "$(players_file ann Obrix.Players)" "4 Ann"
sleep 1                                 # the new player plays at once

# The board is 200 x 400 at (220, 40); its top 300 rows hold the falling piece only.
piece_x() {
    shot "$work/top.png" 200 300 220 40
    box=$(content_box "$work/top.png")
    [ -n "$box" ] || fail "no falling piece"
    echo "$box" | sed 's/^[0-9]*x[0-9]*+\([0-9]*\)+.*/\1/'
}
piece_right() {
    shot "$work/top.png" 200 300 220 40
    content_box "$work/top.png" | sed 's/^\([0-9]*\)x[0-9]*+\([0-9]*\)+.*/\1 \2/' |
        { read w x; echo $((w + x)); }
}
x0=$(piece_x)
key d
x1=$(piece_x)
[ "$x1" -eq $((x0 + 20)) ] || fail "a tap moved the piece from $x0 to $x1, not one column"
hold Right 1.5
[ "$(piece_right)" -eq 200 ] || fail "a held Right left the piece at $(piece_right), not at the wall"
shot "$work/before_drop.png" 200 120 220 320
hold Down 2
shot "$work/after_drop.png" 200 120 220 320
[ "$(differing_pixels "$work/before_drop.png" "$work/after_drop.png")" -ge 400 ] ||
    fail "a held Down did not drop the piece onto the stack"
shot "$work/top.png" 200 80 220 40
[ -n "$(content_box "$work/top.png")" ] || fail "no new piece after the drop"

# Three boards lost (key 2 ends a board as lost), each answered with A (Return): the set
# takes Ann down to level 3. Escape gives up the next board and the menu comes back.
for board in 1 2 3; do key 2; sleep 0.5; key Return; sleep 0.5; done
key Escape
sleep 2
shot "$work/menu.png" 640 480 0 0
[ -n "$(content_box "$work/menu.png")" ] || fail "no menu after the game"
# The identity file is rewritten after the game type, with the level the set returned.
wait_for_line "$(players_file ann Obrix.Players)" "3 Ann"
key q
wait_exit "$pid"
[ "$status" -eq 0 ] || fail "exit status $status after q"
rc="$work/ann/home/.obrixrc"
grep -qx "game_style = 0" "$rc" || fail "the solo game type is not saved as game_style"
grep -qx "full_screen = 0" "$rc" || fail "the window mode is not saved"
[ "$(grep -c 'Ann$' "$(players_file ann Obrix.Players)")" -eq 1 ] || fail "Ann is not listed once"
echo "first start passed"

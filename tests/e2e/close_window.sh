#!/bin/sh
# Closing the window ends the game with status 0 and the preferences saved, wherever the
# player is: at the menu, in a game, at a notice.
# Usage: close_window.sh <obrix binary> <data directory>; CLOSE_WINDOW names the helper
# that asks a window to close.
obrix=$1 data=$2
. "$(dirname "$0")/lib.sh"

start_x
for where in menu game notice; do
    new_player "$where"
    printf '5 Bob\n' >"$work/$where/Obrix.Players"
    # The file is written whole at the exit; the switch held for this run only.
    printf 'key_repeat = 12\n' >"$work/$where/home/.obrixrc"
    start_game "$where" -r=3 --debug-keys
    place "$pid" 0
    sleep 1; key x                      # leaves the welcome screen
    sleep 1
    if [ "$where" != menu ]; then
        key Return                      # "Play!": a solo game
        sleep 1; key Return             # Bob
        sleep 1
    fi
    [ "$where" = notice ] && { key 2; sleep 1; }  # the board lost: a notice
    "$CLOSE_WINDOW" "$(window_of "$pid")" || fail "$where: the window could not be asked to close"
    wait_exit "$pid"
    [ "$status" -eq 0 ] || fail "$where: exit status $status after the window closed"
    grep -qx "key_repeat = 12" "$work/$where/home/.obrixrc" &&
        grep -qx "# power_pieces = 0 or 1" "$work/$where/home/.obrixrc" ||
        fail "$where: the preferences were not saved"
done
echo "closing the window passed"

#!/bin/sh
# Two instances on IPv6 loopback (the client types ::1) play a series of network games
# through to the server's decision: both start with the same garbage, the server's player
# wins three games and stops, and each identity file holds its player's new level as both
# sides computed it; each side's journal of the series verifies.
# Usage: network.sh <obrix binary> <data directory>
obrix=$1 data=$2
. "$(dirname "$0")/lib.sh"

start_x
for who in server client; do
    new_player "$who"
    printf 'game_style = 4\n' >"$work/$who/home/.obrixrc"  # the menu offers the network game
done
printf '3 Srv\n' >"$work/server/Obrix.Players"
printf '3 Cli\n' >"$work/client/Obrix.Players"

start_game server --debug-keys; server=$pid; place "$server" 0
sleep 1; key x; sleep 1; key Return    # welcome, "Play!"
sleep 1; key Return                    # Srv
sleep 1; key Down; key Return          # "I will be the Server."
wait_for_log server "accepting connections on port 7741"

start_game client; client=$pid; place "$client" 640
sleep 1; key x; sleep 1; key Return
sleep 1; key Return                    # Cli
sleep 1; key Return                    # "I am the Client."
type_text ::1; key Return
wait_for_log client "connected to"
grep -qF "answered at ::1" "$work/client/log" || fail "the client did not connect by IPv6"
sleep 2

# The boards are 200 x 400 at x 18 (ours) and 422 (the peer's); the bottom rows hold
# the starting garbage. Both sides agreed on the seed: the same garbage.
shot "$work/server_own.png" 200 160 18 280
shot "$work/client_own.png" 200 160 658 280
shot "$work/server_peer.png" 200 160 422 280
[ -n "$(content_box "$work/server_own.png")" ] || fail "no garbage on the server's board"
[ "$(differing_pixels "$work/server_own.png" "$work/client_own.png")" -eq 0 ] ||
    fail "the two boards started with different garbage"
[ "$(differing_pixels "$work/server_own.png" "$work/server_peer.png")" -eq 0 ] ||
    fail "the server's picture of the client's board is not the client's board"

# The server's player wins three games (key 1), going on after the first two and
# stopping after the third; the client follows the server's decisions.
for game in 1 2 3; do
    focus "$server" 0
    [ "$game" -gt 1 ] && sleep 2
    key 1
    wait_for_log server "game over" "$game"
    sleep 2
    if [ "$game" -lt 3 ]; then key Return; else key Escape; fi
done
wait_for_log client "game over" 3
grep -qF "results 0 and 1, levels 4 and 3" "$work/server/log" || fail "the server's levels"
grep -qF "results 1 and 0, levels 3 and 4" "$work/client/log" || fail "the client's levels"

# Back at their menus both leave with q; each identity file holds its player's level.
sleep 2
focus "$server" 0; key q
focus "$client" 640; key q
wait_exit "$server"; [ "$status" -eq 0 ] || fail "server: exit status $status"
wait_exit "$client"; [ "$status" -eq 0 ] || fail "client: exit status $status"
grep -qx "4 Srv" "$(players_file server Obrix.Players)" || fail "the server's identity file"
grep -qx "3 Cli" "$(players_file client Obrix.Players)" || fail "the client's identity file"
# Each side kept its series as a journal, which plays back without any network (the
# peer's bytes come from the journal) and comes out the same.
for who in server client; do
    journal=$(ls "$(players_file "$who" replays)"/*_network.journal 2>/dev/null | tail -n 1)
    [ -n "$journal" ] || fail "$who: no journal of the series kept"
    (cd "$work/$who" && HOME="$work/$who/home" XDG_DATA_HOME="$work/$who/home/.local/share" \
        "$obrix" --replay "$journal" --verify >"$work/$who/verify" 2>&1) ||
        fail "$who: the journal did not verify: $(tail -n 3 "$work/$who/verify")"
    grep -qF "all 3 games as recorded" "$work/$who/verify" || fail "$who: not three games verified"
done
echo "network game passed"

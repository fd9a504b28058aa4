# What the end-to-end cases share: each runs in a network namespace of its own (so port
# 7741 never meets another run or a player's game), on an X server of its own started with
# -displayfd, with a private HOME and a private copy of the game directory. Keys are
# pressed through XTEST, as a keyboard would press them.
# A case script sets `obrix` and `data` (its arguments) and sources this file.
set -u
fail() { echo "FAIL: $*"; dump_logs; exit 1; }

# Into a network namespace of our own, once.
if [ -z "${OBRIX_E2E_NAMESPACE:-}" ]; then
    OBRIX_E2E_NAMESPACE=1 exec unshare -n sh -c 'ip link set lo up && exec sh "$@"' sh "$0" "$@"
fi

work=$(mktemp -d) || { echo "FAIL: no temporary folder"; exit 1; }
xvfb_pid=
game_pids=
cleanup() {
    for p in $game_pids; do kill -KILL "$p" 2>/dev/null; done
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    # OBRIX_E2E_KEEP=1 keeps the pictures and logs for a look afterwards.
    if [ -n "${OBRIX_E2E_KEEP:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
dump_logs() {
    for f in "$work"/*/log; do
        [ -f "$f" ] || continue
        echo "--- $f"; tail -n 40 "$f"
    done
}

# An X server of our own; sets DISPLAY.
start_x() {
    Xvfb -noreset -nolisten tcp -screen 0 1280x520x24 -displayfd 3 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    i=0
    while [ ! -s "$work/display" ]; do
        i=$((i + 1)); [ $i -gt 100 ] && fail "Xvfb did not start"
        sleep 0.1
    done
    DISPLAY=":$(cat "$work/display")"
    export DISPLAY
}

# A player's world: HOME and a copy of the game directory; the players' files end up in
# $HOME/.local/share/obrix (see players_file). new_player <name>
new_player() {
    mkdir -p "$work/$1/home"
    cp -r "$data/graphics" "$data/styles" "$data/sounds" "$work/$1/"
}

# Starts the game for a player (new_player first); `pid` is its process. start_game <name> [args]
# The flame is off (-n) unless the case sets `flame_switch` empty, to play with the default.
# OBRIX_E2E_SDL_LIB names a folder holding another libSDL-1.2.so.0 for the game (SDL 1.2
# as the compatibility layer over SDL 2, scripts/test_sdl12_compat.sh). Its leak check is
# off: SDL 2 unloads the libraries it loaded before the check, leaving what they keep
# nameless; the run on the build's own SDL 1.2 checks the game's leaks.
start_game() {
    who=$1; shift
    (cd "$work/$who" || exit 1
     export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy HOME="$work/$who/home" \
         XDG_DATA_HOME="$work/$who/home/.local/share"
     if [ -n "${OBRIX_E2E_SDL_LIB:-}" ]; then
         export LD_LIBRARY_PATH="$OBRIX_E2E_SDL_LIB" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
     fi
     exec "$obrix" -w ${flame_switch--n} -d=24 "$@" >"$work/$who/log" 2>&1) &
    pid=$!
    game_pids="$game_pids $pid"
    eval "pid_$who=$pid"
    wait_for_log "$who" "Video Mode:"
}

# Waits up to 30 s for a text in a player's log. wait_for_log <name> <text> [count]
wait_for_log() {
    i=0
    while [ "$(grep -cF "$2" "$work/$1/log" 2>/dev/null)" -lt "${3:-1}" ]; do
        i=$((i + 1)); [ $i -gt 300 ] && fail "$1: no \"$2\" in the log"
        sleep 0.1
    done
}

# Waits up to 30 s for a line in a file. wait_for_line <file> <line>
wait_for_line() {
    i=0
    while ! grep -qxF "$2" "$1" 2>/dev/null; do
        i=$((i + 1)); [ $i -gt 300 ] && fail "no line \"$2\" in $1"
        sleep 0.1
    done
}

# A game's window (placed at x) gets the keyboard: the pointer over it and the input focus
# on it (SDL 2, under the compatibility layer, takes the focus for each window it opens,
# so the pointer alone is not enough). focus <pid> <x>, place <pid> <x>
window_of() { xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n 1; }
focus() {
    w=$(window_of "$1")
    [ -n "$w" ] || fail "no window for process $1"
    xdotool mousemove $(($2 + 320)) 240
    xdotool windowfocus "$w"
    sleep 0.3
}
place() {
    w=$(window_of "$1")
    [ -n "$w" ] || fail "no window for process $1"
    xdotool windowmove "$w" "$2" 0
    focus "$1" "$2"
}

key() { xdotool key --delay 120 "$@"; sleep 0.3; }
type_text() { xdotool type --delay 120 "$1"; sleep 0.3; }
# A key held down for the given seconds. hold <key> <seconds>
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep 0.3; }

# A picture of part of the screen. shot <file> <w> <h> <x> <y>
shot() { import -window root -crop "$2x$3+$4+$5" +repage "$1"; }
# The bounding box "WxH+X+Y" of what is not black in a picture.
# A picture with nothing but black trims to the "1x1-1-1" box: that is no content.
content_box() {
    convert "$1" -fuzz 8% -trim -format '%wx%h%X%Y' info: 2>/dev/null | grep -v -- '-1-1$'
}
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

# Waits up to 30 s for a process to end; its status in `status`.
wait_exit() {
    i=0
    while kill -0 "$1" 2>/dev/null; do
        i=$((i + 1)); [ $i -gt 300 ] && fail "process $1 did not end"
        sleep 0.1
    done
    wait "$1"; status=$?
}

# Where a player's world keeps the players' file `name`. players_file <who> <name>
players_file() { echo "$work/$1/home/.local/share/obrix/$2"; }

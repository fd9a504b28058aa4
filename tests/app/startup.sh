#!/bin/sh
# Whole-program checks: the help text, that a terminated game exits cleanly and saves its
# preferences, and that damaged style files never stop it while good ones remain.
# Usage: startup.sh <obrix binary>  (run from the data directory)
set -u
obrix="$1"
fail() { echo "FAIL: $*"; exit 1; }

home=$(mktemp -d) || fail "no temporary folder"
pid=
# Pass or fail, no game keeps running and no folder stays behind.
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$home"; }
trap cleanup EXIT
out=$(HOME="$home" "$obrix" --help); status=$?
[ "$status" -eq 1 ] || fail "--help exit status $status"
echo "$out" | grep -q "Welcome to Velmora Tumblor" || fail "no banner"
# The text itself is checked by the options' unit tests; the program prints it, with the
# desktop's range of the key repeat.
echo "$out" | grep -qF "Usage: obrix [options]" || fail "no usage text"
echo "$out" | grep -qF "(1 = Slow Repeat, 8 = Default, 32 = Fastest)" || fail "not the desktop's repeat range"

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$home" "$obrix" -d=32 -w -q >"$home/log" 2>&1 &
pid=$!
sleep 3
kill -TERM "$pid"
wait "$pid"; status=$?
pid=
[ "$status" -eq 0 ] || { cat "$home/log"; fail "exit status $status after SIGTERM"; }
[ -f "$home/.obrixrc" ] || fail "no preferences saved"
lines=$(wc -l <"$home/.obrixrc")
[ "$lines" -eq 25 ] || fail "preferences have $lines lines"
# Run from a folder holding the game's data (as ./play.sh does), that folder is the game's.
! grep -q "cannot change directory" "$home/log" || fail "warned of a missing game directory"
# A fresh file starts in a window; the switches held for that run only.
grep -qx "full_screen = 0" "$home/.obrixrc" || fail "a fresh start is not a window"
grep -qx "sound_wanted = 1" "$home/.obrixrc" || fail "-q silenced later runs"
grep -qx "bpp = 0" "$home/.obrixrc" || fail "-d=32 was saved"
grep -qx "sound_style = -1" "$home/.obrixrc" || fail "a -q run changed the remembered sound style"
grep -qx "key_repeat = 8" "$home/.obrixrc" || fail "default key_repeat not 8"
grep -qx "# color style: Default Bright" "$home/.obrixrc" || fail "the colour style's name was not kept"

# A folder holding a bad style of each kind beside the good ones: each bad one is named
# and skipped, the game runs and exits cleanly, and a linked preferences file stays a link.
game="$home/game"
mkdir "$game"
cp -r graphics styles sounds "$game"
printf 'Truncated\n2\nX\n' >"$game/styles/Truncated.Piece"
{ printf 'Wide\n1\n'; head -c 5000 /dev/zero | tr '\0' X; echo; } >"$game/styles/Wide.Piece"
mkfifo "$game/styles/Fifo.Piece"
ln -s /dev/zero "$game/styles/Zero.Color"
printf 'Missing\n2\ngraphics/Bright-1.bmp\ngraphics/Nope.bmp\n' >"$game/styles/Missing.Color"
printf 'Big\n2\ngraphics/Level-Up.bmp\ngraphics/Level-Up.bmp\n' >"$game/styles/Big.Color"
mkfifo "$game/sounds/Fifo.Sound"
mkdir "$game/home" "$game/home/dotfiles"
printf 'flame = 0\n' >"$game/home/dotfiles/obrixrc"
ln -s dotfiles/obrixrc "$game/home/.obrixrc"
(cd "$game" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$game/home" \
    exec "$obrix" -d=32 -w >"$game/log" 2>&1) &
pid=$!
sleep 3
kill -TERM "$pid"
wait "$pid"; status=$?
pid=
[ "$status" -eq 0 ] || { cat "$game/log"; fail "bad styles: exit status $status"; }
for message in "unexpected EOF in [styles/Truncated.Piece], before piece 2" \
               "piece 0 malformed height/width in [styles/Wide.Piece]" \
               "[styles/Fifo.Piece] is not a regular file" \
               "[styles/Zero.Color] is not a regular file" \
               "cannot load [graphics/Nope.bmp] in color style [Missing]" \
               "[graphics/Level-Up.bmp] has the wrong size in color style [Big]" \
               "[sounds/Fifo.Sound] is not a regular file" \
               "Piece Style [" "Color Style [" "Sound Style ["; do
    grep -qF "$message" "$game/log" || { cat "$game/log"; fail "bad styles: no \"$message\""; }
done
[ -L "$game/home/.obrixrc" ] || fail "linked preferences replaced by a plain file"
grep -qx "flame = 0" "$game/home/dotfiles/obrixrc" || fail "link target not updated"
[ "$(wc -l <"$game/home/dotfiles/obrixrc")" -eq 25 ] || fail "link target not a full save"

# With no usable colour style left the game stops with a clear message, and a sanitizer
# build finds nothing leaked on that fatal exit.
rm "$game/styles/"*.Color
ln -s /dev/zero "$game/styles/Zero.Color"
(cd "$game" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$game/home" \
    timeout 20 "$obrix" -d=32 -w >"$game/log" 2>&1); status=$?
[ "$status" -eq 1 ] || { cat "$game/log"; fail "no colour style: exit status $status"; }
grep -qF "No piece styles [styles/*.Color] found." "$game/log" || fail "no colour style: no message"
if grep -q "LeakSanitizer" "$game/log"; then cat "$game/log"; fail "leak reported on a fatal exit"; fi
echo "startup checks passed"

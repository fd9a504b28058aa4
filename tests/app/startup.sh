#!/bin/sh
# Whole-program checks: the help text, and that a terminated game exits cleanly and
# saves its preferences. Usage: startup.sh <obrix binary>  (run from the data directory)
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
expected=$(printf '\n\t\t\t\tobrix -- Velmora Tumblor\nUsage: obrix [options] \n\t-h --help\t\tThis message.\n\t-b --bg     \t\tFlaming background (default).\n\t-n --noflame\t\tNo flaming background.\n\t-s --sound\t\tEnable sound effects (default).\n\t-q --quiet\t\tNo sound effects.\n\t-w --window\t\tWindowed display (default).\n\t-f --fullscreen\t\tFull-screen display.\n\t-d=X --depth=X\t\tSet color detph (bpp) to X.\n\t-r=X --repeat=X\t\tSet the keyboard repeat delay to X.\n\t\t\t\t(1 = Slow Repeat, 16 = Fast Repeat)')
echo "$out" | grep -q "Welcome to Velmora Tumblor" || fail "no banner"
help=$(printf '%s\n' "$out" | tail -n 13)
[ "$help" = "$expected" ] || fail "help text differs"

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$home" "$obrix" -d=32 -w >"$home/log" 2>&1 &
pid=$!
sleep 3
kill -TERM "$pid"
wait "$pid"; status=$?
pid=
[ "$status" -eq 0 ] || { cat "$home/log"; fail "exit status $status after SIGTERM"; }
[ -f "$home/.obrixrc" ] || fail "no preferences saved"
lines=$(wc -l <"$home/.obrixrc")
[ "$lines" -eq 23 ] || fail "preferences have $lines lines"
grep -qx "full_screen = 0" "$home/.obrixrc" || fail "command line not saved"
grep -qx "key_repeat = 8" "$home/.obrixrc" || fail "default key_repeat not 8"
echo "startup checks passed"

#!/bin/sh
# A marathon played to its end as a person would, with the flame burning as it does by
# default, then the high-score table: the name typed at its prompt is kept in
# "Obrix.Scores" with the marathon's score, which the run's journal confirms; the journal
# plays back as recorded. The clock of seconds stands still (FIXED_TIME_LIB), so the boards and
# pieces are the same on every run: pieces dropped column by column clear a row, and
# pieces dropped in the middle then top the board out.
# Usage: marathon.sh <obrix binary> <data directory>
obrix=$1 data=$2
. "$(dirname "$0")/lib.sh"
[ -n "${FIXED_TIME_LIB:-}" ] || fail "FIXED_TIME_LIB is not set"
export OBRIX_FIXED_TIME=1700000200
# Our library comes before the sanitizers' runtime, which would otherwise refuse to run.
export LD_PRELOAD="$FIXED_TIME_LIB" ASAN_OPTIONS="${ASAN_OPTIONS:-}:verify_asan_link_order=0"

flame_switch=
start_x
new_player run
printf 'game_style = 1\n' >"$work/run/home/.obrixrc"  # the menu offers the marathon
mkdir -p "$(dirname "$(players_file run Obrix.Players)")"
printf '1 Runner\n' >"$(players_file run Obrix.Players)"
start_game run
place "$pid" 0
sleep 1; key x; sleep 1; key Return    # welcome, "Play!"
sleep 1; key Return                    # Runner (Level 1)
sleep 1

# The score beside "Score:", and the "Next Piece" box, which changes as a piece comes in
# and is empty once the board is over.
score() { shot "$work/$1.png" 80 30 340 5; }
next_box() { shot "$work/$1.png" 90 90 68 226; }
score zero
# Drops the falling piece `1` columns from the left wall (- for where it is) and waits
# for the next one.
drop_at() {
    next_box before
    if [ "$1" != - ]; then
        xdotool key --delay 30 a a a a a a
        i=0; while [ $i -lt "$1" ]; do xdotool key --delay 30 d; i=$((i + 1)); done
    fi
    xdotool key --delay 30 s
    i=0
    while [ $i -lt 15 ]; do
        sleep 0.2; next_box after
        [ "$(differing_pixels "$work/before.png" "$work/after.png")" -ne 0 ] && return
        i=$((i + 1))
    done
}
scored=
for col in 0 9 3 6 1 8 4 5 2 7 0 9 3 6 1 8 4 5 2 7 0 9 3 6 1 8 4 5 2 7; do
    drop_at "$col"
    score now
    if [ "$(differing_pixels "$work/zero.png" "$work/now.png")" -ne 0 ]; then scored=1; break; fi
done
[ -n "$scored" ] || fail "no row was cleared"
over=
for n in $(seq 1 30); do
    drop_at -
    next_box after
    if [ "$(convert "$work/after.png" -colorspace Gray -threshold 8% -format '%[fx:maxima]' info:)" = 0 ]; then
        over=1; break
    fi
done
[ -n "$over" ] || fail "the board did not top out"
shot "$work/over.png" 640 480 0 0
wait_for_log run "Waiting for an answer to [Game Over!]"
key Return                             # "Game Over!"
wait_for_log run "Waiting for the player to type"
sleep 0.5                              # the table, the new row's name prompt on "Runner"
shot "$work/prompt.png" 640 480 0 0
key BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
type_text "Ada"; key Return
scores=$(players_file run Obrix.Scores)
i=0
until row=$(grep '|Ada$' "$scores" 2>/dev/null); do
    i=$((i + 1)); [ $i -gt 100 ] && fail "Ada was not entered in the high-score table"
    sleep 0.1
done
sleep 1; key Return                    # leaves the table
sleep 1; key q
wait_exit "$pid"
[ "$status" -eq 0 ] || fail "exit status $status after q"
kept=$(echo "$row" | cut -d'|' -f1 | sed 's/^0*//')
# The marathon's score is player 1's at the end of its last board, as the journal has it.
journal=$(ls "$(players_file run replays)"/*.journal) || fail "no journal of the marathon"
(cd "$work/run" && HOME="$work/run/home" "$obrix" --replay "$journal" --verify) \
    >"$work/verify.log" 2>&1 || fail "the journal does not play back as recorded: $(tail -n 3 "$work/verify.log")"
played=$(grep '^game' "$work/verify.log" | tail -n 1 | sed 's/.*scores \([0-9-]*\) .*/\1/')
[ -n "$played" ] && [ "$played" -gt 0 ] || fail "the journal has no score for the marathon"
[ "$kept" = "$played" ] || fail "the table keeps $kept for Ada, the marathon scored $played"
echo "marathon passed"

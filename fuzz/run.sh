#!/bin/sh
# Runs every fuzz target built in <build folder> for <seconds> each (default 12), two at a
# time, over its seed corpus (corpus/<target>/, crash inputs found earlier included) and
# with its dictionary (<target>.dict) when it has one. Prints each target's executions;
# fails when any target finds something, leaving the input in <build folder>/fuzz-findings/.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
seconds=${2:-12}
findings="$build/fuzz-findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$findings"

run_one() {
    name=$1
    dict=""
    [ -f "$here/$name.dict" ] && dict="-dict=$here/$name.dict"
    mkdir -p "$work/$name"
    # New inputs go to the scratch corpus; the repository's seeds are only read.
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -rss_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$findings/$name-" $dict \
        "$work/$name" "$here/corpus/$name" >"$work/$name.log" 2>&1
    status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
    if [ "$status" -eq 0 ]; then
        echo "fuzz_$name: ${runs:-?} executions in ${seconds} s, no findings"
    else
        echo "fuzz_$name: FINDING (status $status) after ${runs:-?} executions:"
        grep -E 'ERROR|SUMMARY|#[0-9]+ 0x|Test unit written' "$work/$name.log" | head -30
        return 1
    fi
}

targets="preferences command_line identity high_scores piece_style color_style sound_style
handshake server_address peer_messages series journal journal_playback pad_answers"
failed=0
set -- $targets
while [ $# -gt 0 ]; do
    run_one "$1" >"$work/$1.out" &
    first=$!
    second=""
    if [ $# -gt 1 ]; then
        run_one "$2" >"$work/$2.out" &
        second=$!
    fi
    wait "$first" || failed=1
    cat "$work/$1.out"
    if [ -n "$second" ]; then
        wait "$second" || failed=1
        cat "$work/$2.out"
        shift
    fi
    shift
done
exit $failed

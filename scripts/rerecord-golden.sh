#!/bin/sh
# Records the golden journals of tests/replays again, after a rule was changed on
# purpose, and says which recorded games came out differently. Commit the new journals
# together with the rule change.
#
# Both sides of the network game are recorded by two instances meeting on the game's
# fixed port over loopback, inside a network namespace of their own (needs unshare, as
# root), so nothing else on the machine is reached or disturbed. Their peers meet in real
# time, so the network games come out differently each time: a side whose kept journal
# still plays back as recorded under the present rules is left as it is.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DOBRIX_SANITIZE=ON >/dev/null
cmake --build build-test -j2 --target record_golden data_files
dest="$(pwd)/tests/replays"
cd build-test/data
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$(mktemp -d)" \
    unshare -n sh -c 'ip link set lo up && exec ../tests/record_golden "$1"' sh "$dest" |
    grep -E '^(/|[0-9]+ of)'

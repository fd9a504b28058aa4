#!/bin/sh
# Records the golden journals of tests/replays again, after a rule was changed on
# purpose, and says which recorded games came out differently. Commit the new journals
# together with the rule change.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DOBRIX_SANITIZE=ON >/dev/null
cmake --build build-test -j2 --target record_golden data_files
dest="$(pwd)/tests/replays"
cd build-test/data
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ../tests/record_golden "$dest" | grep -E '^(/|[0-9]+ of)'

#!/bin/sh
# Installs what is missing, builds a Release build and starts the game from its data
# directory. Arguments go to the game (try ./play.sh --help).
set -e
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DOBRIX_TESTS=OFF -DOBRIX_BENCH=OFF >/dev/null
cmake --build build-release -j2
cd build-release/data
exec ../src/obrix "$@"

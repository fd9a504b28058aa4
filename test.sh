#!/bin/sh
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test headless. Any sanitizer report fails the run.
set -e
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DOBRIX_SANITIZE=ON >/dev/null
cmake --build build-test -j2
cd build-test
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j2

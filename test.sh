#!/bin/sh
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test (headless, but for the end-to-end cases, which play the real game on
# X servers of their own); plays the end-to-end cases again on SDL 1.2 as the
# compatibility layer over SDL 2 (scripts/test_sdl12_compat.sh); then fuzzes every reader
# of outside input for a bounded time (OBRIX_FUZZ_SECONDS each, 12 by default); last,
# builds the handheld configuration for 32-bit ARM and runs its headless suites under
# qemu-arm (scripts/test_arm.sh). Any sanitizer report, fuzzer finding or failure on the
# emulated ARM fails the run.
# This whole run is what CI runs.
#
# ./test.sh --quick: the same build, then the unit suites alone (the test_* programs: no
# whole-program, end-to-end, fuzz or ARM runs), for a check between edits.
set -e
cd "$(dirname "$0")"
quick=false
case "${1:-}" in
    --quick) quick=true ;;
    "") ;;
    *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac
./scripts/setup.sh
launcher=""
command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DOBRIX_SANITIZE=ON $launcher >/dev/null
cmake --build build-test -j2
cd build-test
if $quick; then
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j2 -R '^test_'
    exit 0
fi
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j2
cd ..
./scripts/test_sdl12_compat.sh build-test
# The fuzz targets need clang's libFuzzer: a build folder of their own.
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DOBRIX_FUZZ=ON \
    -DOBRIX_TESTS=OFF -DOBRIX_BENCH=OFF $launcher >/dev/null
cmake --build build-fuzz --target fuzzers -j2
fuzz/run.sh build-fuzz "${OBRIX_FUZZ_SECONDS:-12}"
./scripts/test_arm.sh

#!/bin/sh
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test (headless, but for the end-to-end cases, which play the real game on
# X servers of their own); plays the end-to-end cases again on SDL 1.2 as the
# compatibility layer over SDL 2 (scripts/test_sdl12_compat.sh); then fuzzes every reader
# of outside input for a bounded time (OBRIX_FUZZ_SECONDS each, 12 by default); last,
# builds the handheld configuration for 32-bit ARM and runs its headless suites under
# qemu-arm (scripts/test_arm.sh). Any sanitizer report, fuzzer finding or failure on the
# emulated ARM fails the run.
set -e
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DOBRIX_SANITIZE=ON >/dev/null
cmake --build build-test -j2
cd build-test
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --output-on-failure -j2
cd ..
./scripts/test_sdl12_compat.sh build-test
# The fuzz targets need clang's libFuzzer: a build folder of their own.
launcher=""
command -v ccache >/dev/null && launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DOBRIX_FUZZ=ON \
    -DOBRIX_TESTS=OFF -DOBRIX_BENCH=OFF $launcher >/dev/null
cmake --build build-fuzz --target fuzzers -j2
fuzz/run.sh build-fuzz "${OBRIX_FUZZ_SECONDS:-12}"
./scripts/test_arm.sh

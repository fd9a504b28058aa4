#!/bin/sh
# Builds the handheld configuration for 32-bit ARM and runs its headless test suites under
# qemu-arm, so the handheld's code path and a 32-bit build are checked on every run.
set -e
cd "$(dirname "$0")/.."
./scripts/setup_arm.sh
cmake -S . -B build-arm -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake \
    -DOBRIX_HANDHELD=ON -DCMAKE_BUILD_TYPE=Release -DOBRIX_BENCH=OFF \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build build-arm -j2
cd build-arm
ctest --output-on-failure -j2

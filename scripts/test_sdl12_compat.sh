#!/bin/sh
# Plays the end-to-end cases (tests/e2e) once more on SDL 1.2 as today's distributions ship
# it: the compatibility layer over SDL 2 (Debian's libsdl1.2-compat). Its package is
# fetched from Debian's mirror and unpacked into the build folder, and the game alone
# loads it through LD_LIBRARY_PATH; the build's own SDL 1.2 stays installed.
# Usage: scripts/test_sdl12_compat.sh [build folder with the tests built, default build-test]
set -eu
cd "$(dirname "$0")/.."
build=$(cd "${1:-build-test}" && pwd)
unpacked="$build/sdl12-compat"
find_lib() { find "$unpacked/root" -name libSDL-1.2.so.0 2>/dev/null | head -n 1; }
if [ -z "$(find_lib)" ]; then
    rm -rf "$unpacked"
    mkdir -p "$unpacked"
    # apt-get download writes into the working directory; the lists may need fetching first.
    (cd "$unpacked" && { apt-get download libsdl1.2-compat 2>/dev/null ||
        { apt-get update >/dev/null && apt-get download libsdl1.2-compat; }; })
    dpkg-deb -x "$unpacked"/libsdl1.2-compat_*.deb "$unpacked/root"
fi
lib=$(dirname "$(find_lib)")
# The game must really load the compatibility layer, or this run proves nothing.
LD_LIBRARY_PATH="$lib" ldd "$build/src/obrix" | grep -qF "$lib/libSDL-1.2.so.0" || {
    echo "FAIL: the game does not load $lib/libSDL-1.2.so.0"
    exit 1
}
echo "End-to-end cases on SDL 1.2 over SDL 2 ($lib):"
cd "$build"
OBRIX_E2E_SDL_LIB="$lib" ctest -R '^e2e_' --output-on-failure -j2

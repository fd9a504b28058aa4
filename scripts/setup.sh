#!/bin/sh
# Installs the Debian packages the game needs to build, run and test, if any is missing.
set -e
# clang and libclang-rt-dev: the fuzz targets (libFuzzer); xvfb, xdotool, imagemagick,
# iproute2: the end-to-end cases, each on its own X server in its own network namespace.
# desktop-file-utils, appstream, man-db, groff-base: the installed files' validators.
# libminiupnpc-dev: asking the home router to forward the game's port; miniupnpd with its
# nftables backend and nftables: the router of the home-router test.
# libsdl2-2.0-0: SDL 2, under the compatibility layer for SDL 1.2 that
# scripts/test_sdl12_compat.sh fetches and unpacks (never installed over the build's SDL 1.2).
packages="build-essential cmake pkg-config libsdl1.2-dev libsdl-ttf2.0-dev fonts-liberation libgtest-dev libbenchmark-dev clang libclang-rt-dev ccache xvfb xdotool imagemagick iproute2 zlib1g-dev desktop-file-utils appstream man-db groff-base libminiupnpc-dev miniupnpd miniupnpd-nftables nftables libsdl2-2.0-0"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing

#!/bin/sh
# Installs what the handheld's ARM build needs, if anything is missing: Debian's cross
# compiler for 32-bit ARM (armel, soft float), qemu-user-static to run its programs, and
# a folder of Debian's armel libraries (SDL 1.2, SDL_ttf, zlib, miniupnpc, GoogleTest, Google
# Benchmark and what they load) in $OBRIX_ARM_SYSROOT, /opt/obrix-armel by default.
#
# The libraries are unpacked into that folder rather than installed beside the host's:
# Debian 12's security archive no longer carries armel, so packages both architectures
# share (libc6, libssl3 ...) cannot be kept at one version for both.
set -e
# One run at a time: the test runs of several checkouts share the folder.
exec 9>"${TMPDIR:-/tmp}/obrix-setup-arm.lock"
flock 9
sysroot=${OBRIX_ARM_SYSROOT:-/opt/obrix-armel}
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
apt_get() {
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 "$@"
}

# What the programs load at run time (apt resolves the rest), and the development
# packages themselves: headers, link names, pkg-config and CMake package files.
runtime="libc6 libstdc++6 libsdl1.2debian libsdl-ttf2.0-0 libminiupnpc17 libbenchmark1debian"
development="libsdl1.2-dev libsdl-ttf2.0-dev zlib1g-dev libminiupnpc-dev libgtest-dev"
development="$development libbenchmark-dev"
wanted="$runtime $development"

tools="gcc-arm-linux-gnueabi g++-arm-linux-gnueabi qemu-user-static ccache"
missing=""
for p in $tools; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && [ "$(cat "$sysroot/.packages" 2>/dev/null)" = "$wanted" ] && exit 0

if ! dpkg --print-foreign-architectures | grep -qx armel; then
    echo "Adding the armel architecture"
    $sudo dpkg --add-architecture armel
fi
apt-cache show libc6:armel >/dev/null 2>&1 && [ -z "$missing" ] || apt_get update
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    apt_get install -y --no-install-recommends $missing
fi

echo "Unpacking Debian's armel libraries into $sysroot"
empty_status=$(mktemp)
packages=$(apt-get -s -o Dir::State::status="$empty_status" install --no-install-recommends \
    $(for p in $runtime; do echo "$p:armel"; done) |
    awk '$1 == "Inst" && $2 ~ /:armel$/ { print $2 }')
rm -f "$empty_status"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"  # so apt can download as its own unprivileged user
(cd "$work" && apt-get -o APT::Sandbox::User=root download $packages $(for p in $development; do echo "$p:armel"; done))
mkdir "$work/root"
for deb in "$work"/*.deb; do dpkg-deb -x "$deb" "$work/root"; done
# Absolute links (libfoo.so -> /lib/...) must point inside the folder.
find "$work/root" -type l | while read -r link; do
    target=$(readlink "$link")
    case "$target" in /*) ln -sfn "$sysroot$target" "$link" ;; esac
done
printf '%s' "$wanted" > "$work/root/.packages"
$sudo mkdir -p "$(dirname "$sysroot")"
$sudo rm -rf "$sysroot.old"
if [ -d "$sysroot" ]; then $sudo mv "$sysroot" "$sysroot.old"; fi
$sudo mv "$work/root" "$sysroot"
$sudo rm -rf "$sysroot.old"

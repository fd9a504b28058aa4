#!/bin/sh
# The installed game: the layout under a temporary prefix, the desktop entry, metainfo and
# man page pass their validators, the installed program starts from another folder and
# keeps its players' files in the XDG folder, and the .deb holds the same files.
# Usage: install.sh <build directory>
set -u
build="$1"
fail() { echo "FAIL: $*"; exit 1; }
work=$(mktemp -d) || fail "no temporary folder"
pid=
cleanup() { [ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for f in bin/obrix games/obrix/obrix games/obrix/graphics/NewMediumNormal.ttf \
         games/obrix/styles games/obrix/sounds share/applications/obrix.desktop \
         share/metainfo/net.velmora.obrix.metainfo.xml share/man/man6/obrix.6.gz; do
    [ -e "$prefix/$f" ] || fail "$f not installed"
done
for size in 16 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/obrix.png"
    [ -f "$icon" ] || fail "no $size-pixel icon"
    # PNG signature, then the header's width
    head -c 8 "$icon" | od -An -tx1 | grep -q "89 50 4e 47 0d 0a 1a 0a" || fail "$icon is no PNG"
    [ "$(od -An -tu1 -j16 -N4 "$icon" | awk '{ print $3 * 256 + $4 }')" -eq "$size" ] || fail "$icon is not $size wide"
done
[ -x "$prefix/bin/obrix" ] || fail "launcher not executable"
ls "$prefix/games/obrix" | grep -q "^Obrix\." && fail "players' files installed"

desktop-file-validate "$prefix/share/applications/obrix.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/net.velmora.obrix.metainfo.xml" >"$work/as" 2>&1 \
    || { cat "$work/as"; fail "metainfo"; }
gzip -t "$prefix/share/man/man6/obrix.6.gz" || fail "the man page is not compressed"
warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/obrix.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man page: $warnings"

# Started through the launcher from elsewhere, the game plays in its installed folder and
# takes over an old players' file from there into the XDG folder.
printf '# Velmora Tumblor Identity File\n#\n# Format:\n#[level] [name] (no space before level, one space after)\n4 Ann\n' \
    >"$prefix/games/obrix/Obrix.Players"
mkdir "$work/home" "$work/elsewhere"
cd "$work/elsewhere"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$work/home" XDG_DATA_HOME="$work/xdg" \
    "$prefix/bin/obrix" -d=32 -w >"$work/log" 2>&1 &
pid=$!
for _ in 1 2 3 4 5 6 7 8 9 10; do
    grep -q "Identity File .* loaded" "$work/log" && break
    sleep 1
done
kill -TERM "$pid"; wait "$pid"; pid=
grep -q "Changing directory to \[$prefix/games/obrix\]" "$work/log" || { cat "$work/log"; fail "not run from its folder"; }
grep -q "kept in \[$work/xdg/obrix\]" "$work/log" || { cat "$work/log"; fail "players' folder not said"; }
grep -q "4 Ann" "$work/xdg/obrix/Obrix.Players" || fail "players' file not taken over"
grep -q "loaded (1 players)" "$work/log" || { cat "$work/log"; fail "player not loaded"; }

# The package holds the installed layout under /usr and depends on Debian's runtime packages.
(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null) || fail "cpack failed"
deb=$(ls "$work"/deb/obrix_*.deb) || fail "no .deb"
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/files"
for f in /usr/bin/obrix /usr/games/obrix/obrix /usr/games/obrix/graphics/NewMediumNormal.ttf \
         /usr/share/applications/obrix.desktop /usr/share/metainfo/net.velmora.obrix.metainfo.xml \
         /usr/share/man/man6/obrix.6.gz /usr/share/icons/hicolor/48x48/apps/obrix.png; do
    grep -qx "$f" "$work/files" || { cat "$work/files"; fail "$f not in the package"; }
done
grep -q "^/usr/local" "$work/files" && fail "package installs under /usr/local"
dpkg-deb -f "$deb" Depends | grep -q "libsdl1.2debian" || fail "no dependency on SDL"
echo "install: all checks passed"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb, unpacks it into a temporary folder (no system install), checks its layout,
# dependencies, hardening, menu entry with its icon and AppStream metainfo, manual pages, that it has no maintainer scripts and
# that lintian finds nothing to warn of, and starts the program from it on Qt's offscreen
# platform. Usage: package_test.sh BUILD_DIR PRIVATE_LIBDIR
set -euo pipefail
build_dir=$1
private_libdir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$@"; exit 1; }

(cd "$build_dir" && cpack -G DEB -B "$work/package" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/package/*.deb)
dpkg-deb -x "$deb" "$work/root"
root=$work/root
# A package keeps no list of installed files or undo script: the package manager has its own.
test ! -e "$root/usr/share/cd4021-reader" || fail "the package holds usr/share/cd4021-reader"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libc6 fonts-liberation qt6-translations-l10n; do
    grep -q "$needed" <<<"$depends" || fail "Depends lacks $needed: $depends"
done
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -v -x -e ./ -e ./control -e ./md5sums || true)
[ -z "$scripts" ] || fail "the package has maintainer scripts:" $scripts

test -x "$root/usr/bin/cd4021-reader"
test -x "$root/usr/bin/picaxe-sim"
test -f "$root/usr/$private_libdir/librs232.so"
test -f "$root/usr/share/doc/cd4021-reader/README.md"
readelf -d "$root/usr/bin/cd4021-reader" | grep -q "RUNPATH.*\[\$ORIGIN/../$private_libdir\]" ||
    fail "the program's RUNPATH does not name ../$private_libdir"

# Debian's hardening: read-only relocations bound at start, and the program's calls checked.
for binary in usr/bin/cd4021-reader usr/bin/picaxe-sim "usr/$private_libdir/librs232.so"; do
    readelf -lW "$root/$binary" | grep -q GNU_RELRO || fail "$binary has no RELRO"
    readelf -dW "$root/$binary" | grep -q "FLAGS.*NOW" || fail "$binary is not bound now"
done
symbols=$(nm -D "$root/usr/bin/cd4021-reader")
grep -q __stack_chk_fail <<<"$symbols" || fail "the program has no stack protector"
grep -q '__[a-z]*printf_chk' <<<"$symbols" || fail "the program has no fortified calls"

entry="$root/usr/share/applications/cd4021-reader.desktop"
grep -qx 'Exec=/usr/bin/cd4021-reader' "$entry" || fail "the menu entry's Exec: $(grep Exec "$entry")"
grep -q '^Keywords=.*PICAXE' "$entry" || fail "the menu entry has no Keywords"
desktop-file-validate "$entry" || fail "desktop-file-validate finds the above in the menu entry"
# The entry's icon is the program's own, at every size the theme looks for and as SVG.
grep -qx 'Icon=cd4021-reader' "$entry" || fail "the menu entry's Icon: $(grep Icon "$entry")"
icons="$root/usr/share/icons/hicolor"
for size in 16 24 32 48 64 128 256; do
    file "$icons/${size}x$size/apps/cd4021-reader.png" | grep -q "PNG image data, $size x $size," ||
        fail "no $size px icon: $(file "$icons/${size}x$size/apps/cd4021-reader.png")"
done
grep -q '<svg' "$icons/scalable/apps/cd4021-reader.svg" || fail "no scalable icon"
# What software centres read: valid offline, naming the menu entry. Its id is no reversed
# domain yet (the project has none): that warning is taken as a note.
metainfo="$root/usr/share/metainfo/cd4021-reader.metainfo.xml"
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$metainfo" ||
    fail "appstreamcli finds the above in the metainfo"
grep -q '<launchable type="desktop-id">cd4021-reader.desktop</launchable>' "$metainfo" ||
    fail "the metainfo names no menu entry"
grep -qx 'License: GPL-3+' "$root/usr/share/doc/cd4021-reader/copyright" ||
    fail "the copyright file names no GPL-3+"

# Each page in English and in Czech, well formed, and the one that man picks for the language.
export MANPATH="$root/usr/share/man" LC_ALL=C.UTF-8
for page in cd4021-reader picaxe-sim; do
    for language in en:NAME cs:JMÉNO; do
        file="$root/usr/share/man/${language%%:*}/man1/$page.1.gz"
        [ "${language%%:*}" = en ] && file="$root/usr/share/man/man1/$page.1.gz"
        warnings=$(man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null || true)
        [ -z "$warnings" ] || fail "the manual page $file has faults: $warnings"
        man -L "${language%%:*}" -P cat "$page" 2>/dev/null | grep -q "^${language#*:}" ||
            fail "man -L ${language%%:*} $page does not show its ${language#*:} section"
    done
done

# lintian wants an ordinary user; as root it runs as one that has been made for the tests.
lint=(lintian --no-tag-display-limit "$deb")
if [ "$(id -u)" -eq 0 ]; then
    id tester >/dev/null 2>&1 || useradd -m tester 2>/dev/null || id tester >/dev/null
    chmod 755 "$work" "$work/package"
    lint=(runuser -u tester -- "${lint[@]}")
fi
findings=$("${lint[@]}" 2>&1 | grep -E '^[EW]:' || true)
[ -z "$findings" ] || fail "lintian reports:" $'\n'"$findings"

# Ending it closes the window, which calls the library: it must come from the unpacked tree.
unset LD_LIBRARY_PATH
QT_QPA_PLATFORM=offscreen LD_DEBUG=files "$root/usr/bin/cd4021-reader" 2>"$work/run.log" &
program=$!
sleep 2
kill -0 "$program" || { echo "the program ended by itself"; cat "$work/run.log"; exit 1; }
kill -TERM "$program"
wait "$program"
grep -q "calling init: $root/usr/bin/../$private_libdir/librs232.so" "$work/run.log" ||
    { echo "librs232.so was not loaded from the unpacked tree"; grep -i rs232 "$work/run.log"; exit 1; }
echo "package ok: $(basename "$deb")"

#!/usr/bin/env bash
# Builds the .deb, unpacks it into a temporary folder (no system install), checks its layout and
# dependencies, and starts the program from it on Qt's offscreen platform.
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build_dir" && cpack -G DEB -B "$work/package" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/package/*.deb)
dpkg-deb -x "$deb" "$work/root"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libc6 fonts-liberation qt6-translations-l10n; do
    grep -q "$needed" <<<"$depends" || { echo "Depends lacks $needed: $depends"; exit 1; }
done
test -x "$work/root/usr/bin/cd4021-reader"
test -x "$work/root/usr/bin/picaxe-sim"
for page in cd4021-reader picaxe-sim; do
    man -l "$work/root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null | grep . &&
        { echo "the manual page $page has faults"; exit 1; }
    zcat "$work/root/usr/share/man/man1/$page.1.gz" | grep -q "^\.SH NAME"
done
# lintian as root warns that it runs as root; errors are what count here.
errors=$(lintian --no-tag-display-limit "$deb" 2>/dev/null | grep '^E:' || true)
[ -z "$errors" ] || { echo "lintian reports errors:"; echo "$errors"; exit 1; }
test -f "$work/root/usr/lib/cd4021-reader/librs232.so"
test -f "$work/root/usr/share/applications/cd4021-reader.desktop"
test -f "$work/root/usr/share/doc/cd4021-reader/README.md"
readelf -d "$work/root/usr/bin/cd4021-reader" | grep -q 'RUNPATH.*\[\$ORIGIN/../lib/cd4021-reader\]'

# Ending it closes the window, which calls the library: it must come from the unpacked tree.
unset LD_LIBRARY_PATH
QT_QPA_PLATFORM=offscreen LD_DEBUG=files "$work/root/usr/bin/cd4021-reader" 2>"$work/run.log" &
program=$!
sleep 2
kill -0 "$program" || { echo "the program ended by itself"; cat "$work/run.log"; exit 1; }
kill -TERM "$program"
wait "$program"
grep -q "calling init: $work/root/usr/bin/../lib/cd4021-reader/librs232.so" "$work/run.log" ||
    { echo "librs232.so was not loaded from the unpacked tree"; grep -i rs232 "$work/run.log"; exit 1; }
echo "package ok: $(basename "$deb")"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows package under Wine on Xvfb (DISPLAY), in a prefix of its own: the zip's folder
# runs with nothing but what it holds, and carries the licences; the installer refuses a
# Windows older than 10 1809, installs silently for the user with the licences, an entry that
# asks for Documents and an uninstall entry that says who, what version and how large; its
# program starts; with it running, neither the installer nor the uninstaller touches anything
# and both end with a non-zero status; and the uninstaller leaves nothing behind.
# Usage: package_test.sh WINEPREFIX ZIP INSTALLER VERSION
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export WINEPREFIX=$1 WINEDEBUG=-all
zip=$2 installer=$3 version=$4
title="NAČÍTÁNÍ CD4021 PICAXEM"
rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"
"$here/wine_prefix.sh"
# Windows 10 (1903 in Wine 8), not Wine 8's default Windows 7, which the installer refuses.
windows_version() { wine reg add 'HKCU\Software\Wine' /v Version /d "$1" /f >/dev/null 2>&1; }
windows_version win10
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

fail() { echo "FAILED: $*"; exit 1; }

# The program answers --version, and its window opens with Qt's Windows platform plugin (a
# missing plugin shows Qt's error box instead of this title); Alt+F4 closes it.
starts() {
  local program=$1 answer
  answer=$(cd "$work" && wine "$program" --version | tr -d '\r')
  [ "$(head -1 <<<"$answer")" = "cd4021-reader $version" ] || fail "$program --version said: $answer"
  grep -q '^Licence GPL-3.0-or-later' <<<"$answer" || fail "$program --version names no licence"
  (cd "$work" && wine "$program" >/dev/null 2>&1) &
  local pid=$! window
  window=$(timeout 60 xdotool search --sync --name "^$title\$" | head -1) ||
      fail "$program opened no window"
  xdotool windowfocus --sync "$window" key alt+F4
  timeout 30 tail --pid="$pid" -f /dev/null || fail "$program did not close on Alt+F4"
  echo "ok: $program starts and closes"
}

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\cd4021-reader'
# Everything but Windows' own folder, and the empty folder in Temp that the uninstaller's copy
# ran from, which Wine's restart leaves (its file goes).
listing() {
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -print | sort |
      grep -v '/Temp/~nsu[0-9]*\.tmp$')
  wine reg query "$key" /s 2>&1 | tr -d '\r' || true
}
listing > "$work/before"

# The licences of the program, of Qt and what is built into it, and of the compiler's runtime,
# with the overview that names the source and gives the credits.
licences() {
  local folder=$1 file
  for file in LICENCE.TXT GPL-3.0.txt Qt-LGPL-3.0.txt GCC-runtime-library-exception-3.1.txt \
      winpthreads.txt FreeType-FTL.txt HarfBuzz.txt PCRE2.txt libpng.txt libjpeg-IJG.txt \
      zlib.txt; do
    [ -s "$folder/licence/$file" ] || fail "no licence/$file in $folder"
  done
  grep -q 'GNU GENERAL PUBLIC LICENSE' "$folder/licence/GPL-3.0.txt" || fail "GPL-3.0.txt is no GPL"
  for said in 'qt6-base 6.4.2' 'tools/windows/build_qt.sh' 'The FreeType' 'Independent JPEG Group'; do
    grep -q "$said" "$folder/licence/LICENCE.TXT" || fail "LICENCE.TXT does not say $said"
  done
  echo "ok: the licences are in $folder"
}

# The zip: unpacked where the prefix has no other DLLs on any path.
python3 -m zipfile -e "$zip" "$work/unpacked"
starts "$work/unpacked/$(basename "$zip" .zip)/cd4021-reader.exe"
licences "$work/unpacked/$(basename "$zip" .zip)"

# On a Windows older than Qt 6.4 needs, the installer says so and installs nothing.
listing > "$work/unpacked.listing"
windows_version win7
status=0
wine "$installer" /S || status=$?
windows_version win10
wineserver -w
[ "$status" -ne 0 ] || fail "the installer installed on Windows 7"
listing | diff "$work/unpacked.listing" - || fail "the installer on Windows 7 left the above"
echo "ok: on Windows 7 the installer refuses (status $status) and installs nothing"

wine "$installer" /S
wineserver -w
folder=$(wine reg query "$key" /v InstallLocation | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
[ -n "$folder" ] || fail "the installer listed no program among the installed ones"
unix_folder=$(winepath -u "$folder")
[ -x "$unix_folder/cd4021-reader.exe" ] || fail "nothing installed in $folder"
case "$folder" in *AppData\\Local\\Programs\\*) ;; *) fail "installed outside the user's folder: $folder" ;; esac
menu=$(winepath -u 'C:\users')
find "$menu" -path '*Start Menu/Programs/Načítání CD4021 PICAXEm.lnk' | grep -q . ||
    fail "no Start-menu entry"
echo "ok: installed for the user into $folder, listed, with a Start-menu entry"
licences "$unix_folder"
shortcut=$(find "$menu" -path '*Start Menu/Programs/Načítání CD4021 PICAXEm.lnk')
# A shortcut's arguments are UTF-16.
/usr/bin/python3 -c 'import sys; sys.exit("--data-folder=documents".encode("utf-16-le") not in
                     open(sys.argv[1], "rb").read())' "$shortcut" ||
    fail "the Start-menu entry does not ask for Documents"
entry=$(wine reg query "$key" /s | tr -d '\r')
# Wine's reg prints in the console's code page: the ř may come out as r.
for value in 'Publisher *REG_SZ *autor. cd4021-reader' "DisplayVersion *REG_SZ *$version" \
    'EstimatedSize *REG_DWORD *0x[0-9a-f]' 'DisplayIcon *REG_SZ .*cd4021-reader.exe'; do
  grep -q "$value" <<<"$entry" || fail "the uninstall entry lacks $value: $entry"
done
size=$(sed -n 's/.*EstimatedSize *REG_DWORD *//p' <<<"$entry")
installed=$(du -sk "$unix_folder" | cut -f1)
[ $((size)) -gt $((installed / 2)) ] && [ $((size)) -lt $((installed * 2)) ] ||
    fail "EstimatedSize $((size)) KiB for $installed KiB installed"
echo "ok: the entry asks for Documents; the uninstall entry names publisher, version, size"
starts "$unix_folder/cd4021-reader.exe"

# With the program running, the installer and the uninstaller (run in place, as Windows' list
# of programs runs its copy, so that its status is its own) find it and change nothing.
(cd "$work" && wine "$unix_folder/cd4021-reader.exe" >/dev/null 2>&1) &
running=$!
timeout 60 xdotool search --sync --name "^$title\$" >/dev/null || fail "the program opened no window"
listing > "$work/installed"
status=0
wine "$installer" /S || status=$?
[ "$status" -ne 0 ] || fail "the installer went on with the program running"
status=0
wine "$unix_folder/uninstall.exe" /S "_?=$folder" || status=$?
[ "$status" -ne 0 ] || fail "the uninstaller went on with the program running"
listing | diff "$work/installed" - || fail "with the program running, the above changed"
find "$unix_folder" -newer "$work/installed" | grep . && fail "with the program running, the above were written"
echo "ok: with the program running, the installer and the uninstaller change nothing (status 2)"
window=$(xdotool search --name "^$title\$" | head -1)
xdotool windowfocus --sync "$window" key alt+F4
timeout 30 tail --pid="$running" -f /dev/null || fail "the program did not close on Alt+F4"
wineserver -w

# A file still held open at the uninstall (here by a find.exe that appends to it what it reads
# from a pipe): the uninstaller ends non-zero and keeps itself and its entry, so that it can be
# run again, which then removes everything.
held="$unix_folder/licence/zlib.txt"
exec 7> >(wine cmd /c "find \"x\" >> $folder\\licence\\zlib.txt" >/dev/null 2>&1)
for _ in $(seq 300); do
  find /proc/[0-9]*/fd -lname "$(realpath "$held")" 2>/dev/null | grep -q . && break
  sleep 0.1
done
status=0
wine "$unix_folder/uninstall.exe" /S "_?=$folder" || status=$?
exec 7>&-
wineserver -w
[ "$status" -ne 0 ] || fail "the uninstaller reported success with a file left"
[ -e "$unix_folder/uninstall.exe" ] || fail "the uninstaller removed itself with a file left"
wine reg query "$key" >/dev/null 2>&1 || fail "the uninstall entry went with a file left"
echo "ok: with a file held, the uninstaller ends with status $status and keeps itself and its entry"

uninstaller=$(wine reg query "$key" /v QuietUninstallString | tr -d '\r' |
              sed -n 's/.*REG_SZ *"\(.*\)" \/S$/\1/p')
wine "$uninstaller" /S
# The uninstaller runs on from a copy of itself in Temp, so that it can delete itself; Windows
# deletes that copy at the next start, which wineboot -r is for a Wine prefix.
wineserver -w
wineboot -r
wineserver -w
listing > "$work/after"
diff "$work/before" "$work/after" || fail "the uninstall left the above behind"
echo "ok: uninstalled, nothing left"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows package under Wine on Xvfb (DISPLAY), in a prefix of its own: the zip's folder
# runs with nothing but what it holds; the installer installs silently for the user, its
# program starts, and its uninstaller leaves nothing behind.
# Usage: package_test.sh WINEPREFIX ZIP INSTALLER VERSION
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export WINEPREFIX=$1 WINEDEBUG=-all
zip=$2 installer=$3 version=$4
title="NAČÍTÁNÍ CD4021 PICAXEM"
rm -rf "$WINEPREFIX" "$WINEPREFIX.lock"
"$here/wine_prefix.sh"
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

fail() { echo "FAILED: $*"; exit 1; }

# The program answers --version, and its window opens with Qt's Windows platform plugin (a
# missing plugin shows Qt's error box instead of this title); Alt+F4 closes it.
starts() {
  local program=$1 answer
  answer=$(cd "$work" && wine "$program" --version | tr -d '\r')
  [ "$answer" = "cd4021-reader $version" ] || fail "$program --version said: $answer"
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

# The zip: unpacked where the prefix has no other DLLs on any path.
python3 -m zipfile -e "$zip" "$work/unpacked"
starts "$work/unpacked/$(basename "$zip" .zip)/cd4021-reader.exe"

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
starts "$unix_folder/cd4021-reader.exe"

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

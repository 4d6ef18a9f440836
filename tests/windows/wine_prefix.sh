#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Wine prefix $WINEPREFIX once, whoever asks first, and starts its wineserver and
# services apart from the caller's output.
set -euo pipefail
export WINEDEBUG=-all
# Without Mono and Gecko, which nothing here needs and which Wine would offer to download.
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
(
  flock 9
  if [ ! -e "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
  fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ ! -e "$fonts/arial.ttf" ]; then
    # Windows has Arial, which the program asks for; a Wine prefix has none. Liberation Sans has
    # its metrics: named Arial, it is found as Windows finds Arial, by Wine's fonts and by Qt's
    # offscreen platform, which on Windows reads the folder that QT_QPA_FONTDIR names (Wine
    # passes no QT_ variable on from Linux, so it is set in the prefix). DejaVu Sans stands in
    # for the other faces of Windows' font folder, where Qt finds the signs Arial lacks (U+FFFD).
    # Debian's python3 has fontTools. arial.ttf, which says it is done, comes last.
    wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /d 'C:\windows\Fonts' /f >/dev/null 2>&1
    wineserver -w
    cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$fonts/"
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/arial_fonts.py" \
        /usr/share/fonts/truetype/liberation "$fonts"
  fi
) 9>"$WINEPREFIX.lock"
# The server goes to the background once it serves (one that already does makes it give up),
# and so do the prefix's services that the first program starts: they are started here with
# none of the caller's output, which ctest would wait for.
if wineserver -p5 </dev/null >/dev/null 2>&1; then
  wineboot </dev/null >/dev/null 2>&1
fi

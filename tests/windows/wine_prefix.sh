#!/usr/bin/env bash
# Makes the Wine prefix $WINEPREFIX once, whoever asks first, and starts its wineserver apart
# from the caller's output, so that ctest does not wait for it to go.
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
) 9>"$WINEPREFIX.lock"
wineserver -p5 </dev/null >/dev/null 2>&1 &

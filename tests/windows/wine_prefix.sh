#!/usr/bin/env bash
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
) 9>"$WINEPREFIX.lock"
# The server goes to the background once it serves (one that already does makes it give up),
# and so do the prefix's services that the first program starts: they are started here with
# none of the caller's output, which ctest would wait for.
if wineserver -p5 </dev/null >/dev/null 2>&1; then
  wineboot </dev/null >/dev/null 2>&1
fi

#!/usr/bin/env bash
# Runs end_to_end.exe under Wine with port 1 on COM5, which the Wine prefix maps to the
# pseudo-terminal of the Linux picaxe-sim, and port 7 on COM9, which has nothing behind it.
# A Wine prefix of its own, since it restarts the prefix's server.
# Usage: end_to_end.sh WINEPREFIX WINE_DLL_FOLDERS PICAXE_SIM END_TO_END_EXE  (DISPLAY set)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
dll_folders=$2 simulator=$3 program=$4
export WINEPREFIX=$1 WINEDEBUG=-all
"$here/wine_prefix.sh"

work=$(mktemp -d)
trap 'kill "${simulator_pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
# Every byte value but LF and CR, then a value line as the PICAXE sends it.
python3 -c 'import sys; sys.stdout.buffer.write(bytes(b for b in range(256) if b not in (10, 13)) + b"137\r\n")' > stream.bin
"$simulator" --replay stream.bin --baud 9600 --interval 50 --count 1000 --link "$work/pty" \
    >/dev/null &
simulator_pid=$!
for _ in $(seq 100); do [ -L "$work/pty" ] && break; sleep 0.05; done

# The registry's mapping of a COM port takes effect when the server starts again.
wine reg add 'HKLM\Software\Wine\Ports' /v COM5 /d "$(readlink "$work/pty")" /f >/dev/null
wine reg delete 'HKLM\Software\Wine\Ports' /v COM9 /f >/dev/null 2>&1 || true
wineserver -k || true
wineserver -w
RS232_COM1=COM5 RS232_COM7=COM9 QT_QPA_PLATFORM=windows \
    "$here/wine_run.sh" "$WINEPREFIX" "$dll_folders" "$program" stream.bin

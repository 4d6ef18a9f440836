#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program under `ulimit -v` on an X server (DISPLAY), black-box: for each limit in MiB it is
# started on a pseudo-terminal that floods it with digits, Start is clicked, and once the store is
# full (its notice is a second window) Uložit hodnotu and Smazat zápis are clicked; then it is
# asked to end. Prints per limit whether it started, how much it held, whether it said it was
# full, saved the whole text and ended, and its largest address space (VmPeak).
# With NO_CACHE=1 the cache folder is a file, so that the text is held in memory.
# Usage: [NO_CACHE=1] bench/address_space_floor.sh BUILD_DIR LIMIT_MIB...
set -euo pipefail
bin=$(cd "$1" && pwd)/bin
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cache=$work/cache windows=2
# There the notice that the text is held in memory comes first.
[ "${NO_CACHE:-}" = 1 ] && touch "$work/not-a-folder" && cache=$work/not-a-folder windows=3

for limit in "$@"; do
    rm -f DATA.TXT err
    python3 - "$work/port" <<'PY' &
import os, pty, sys, time
master, slave = pty.openpty()
os.symlink(os.ttyname(slave), sys.argv[1])
chunk = b"12345678\r\n" * 6554
end = time.time() + 60
while time.time() < end:
    try: os.write(master, chunk)
    except BlockingIOError: pass
    except OSError: time.sleep(0.01)
PY
    flood=$!
    while [ ! -e port ]; do sleep 0.05; done
    (ulimit -v $((limit * 1024)); RS232_COM1=$work/port XDG_CACHE_HOME=$cache \
        exec "$bin/cd4021-reader") 2>err &
    program=$!
    window=$(timeout 10 xdotool search --sync --onlyvisible --name "PICAXEM" 2>/dev/null | head -1 || true)
    full=no saved=no ended=no peak=0
    if [ -n "$window" ]; then
        xdotool mousemove --window "$window" 144 32 click 1
        for _ in $(seq 300); do
            [ "$(xdotool search --onlyvisible --name "PICAXEM" 2>/dev/null | wc -l)" -ge "$windows" ] && { full=yes; break; }
            kill -0 "$program" 2>/dev/null || break
            sleep 0.1
        done
        xdotool mousemove --window "$window" 144 192 click 1
        sleep 1
        [ -s DATA.TXT ] && saved="$(stat -c %s DATA.TXT) bytes"
        xdotool mousemove --window "$window" 144 144 click 1
        sleep 0.5
        peak=$(awk '/VmPeak/ {print int($2 / 1024)}' "/proc/$program/status" 2>/dev/null || echo 0)
    fi
    kill -TERM "$program" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$program" 2>/dev/null; then kill -KILL "$program"; wait "$program" || true
    else wait "$program" && ended=yes || ended="status $?"; fi
    kill "$flood" 2>/dev/null || true
    wait "$flood" 2>/dev/null || true
    rm -f port
    echo "ulimit -v $limit MiB: window $([ -n "$window" ] && echo yes || echo no), full notice $full, saved $saved, ended $ended, VmPeak $peak MiB; $(grep -v XDG_RUNTIME err | head -3 | tr "\n" " ")"
done

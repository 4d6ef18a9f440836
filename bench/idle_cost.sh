#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The share of one core that the program takes with its port open and nothing arriving, beside a
# bare Qt window with a 100 ms timer, black-box on an X server (DISPLAY): each runs SECONDS
# (default 30) after settling for 5 s, in turns, RUNS times (default 3), measured from its
# threads' /proc/PID/task/*/schedstat (nanoseconds on a core; /proc/PID/stat counts in 10 ms
# ticks, too coarse for this). Prints each run and the medians.
# Usage: bench/idle_cost.sh BUILD_DIR
set -euo pipefail
bin=$(cd "$1" && pwd)/bin
seconds=${SECONDS_PER_RUN:-30} runs=${RUNS:-3}
# Past the start, and past the hint that the program gives after 3 s without a byte, for which it
# looks once through every process's descriptors for another holder of the port.
settle=5
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cpu_time() { cat /proc/"$1"/task/*/schedstat | awk '{sum += $1} END {printf "%d", sum}'; }
# The share of a core that process $1 takes over $seconds, in per cent.
share_of() {
    local before after
    sleep "$settle"
    before=$(cpu_time "$1")
    sleep "$seconds"
    after=$(cpu_time "$1")
    echo "scale=3; 100 * ($after - $before) / 1000000000 / $seconds" | bc
}

# A pseudo-terminal whose other end is held open and sends nothing.
python3 -c '
import os, pty, sys, time
master, slave = pty.openpty()
os.symlink(os.ttyname(slave), sys.argv[1])
time.sleep(86400)' "$work/port" &
while [ ! -e "$work/port" ]; do sleep 0.05; done

program_runs=() bare_runs=()
for _ in $(seq "$runs"); do
    (cd "$work" && RS232_COM1=$work/port XDG_CACHE_HOME=$work/cache exec "$bin/cd4021-reader") \
        2>/dev/null &
    program=$!
    window=$(xdotool search --sync --onlyvisible --name "PICAXEM" | head -1)
    xdotool mousemove --window "$window" 144 32 click 1  # Start načítání
    xdotool mousemove 1000 900                            # away from the window's tooltips
    program_runs+=("$(share_of "$program")")
    kill "$program"
    wait "$program" || true

    "$bin/bare_timer_window" 2>/dev/null &
    bare=$!
    xdotool search --sync --onlyvisible --name "^bare$" >/dev/null
    bare_runs+=("$(share_of "$bare")")
    kill "$bare"
    wait "$bare" || true
    echo "  program, port open, nothing arriving: ${program_runs[-1]} %; bare Qt window with a 100 ms timer: ${bare_runs[-1]} %"
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
echo "MEDIAN idle with the port open: $(median "${program_runs[@]}") % of one core; bare Qt window with a 100 ms timer: $(median "${bare_runs[@]}") %"

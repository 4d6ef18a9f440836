#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The share of one core that the program takes with its port open and nothing arriving, black-box
# on an X server (DISPLAY), beside a yardstick run in turns with it: by default a bare Qt window
# with a 100 ms timer; with --inputs, the same program with its inputs window open
# (`cd4021-reader --inputs`). Each runs SECONDS (default 30) after settling for 5 s, RUNS times
# (default 3), measured from its threads' /proc/PID/task/*/schedstat (nanoseconds on a core;
# /proc/PID/stat counts in 10 ms ticks, too coarse for this). Prints each run, the medians and
# the ranges, and with --inputs whether every run with the window lies within the range of those
# without it.
# Usage: [RUNS=5 SECONDS_PER_RUN=60] bench/idle_cost.sh BUILD_DIR [--inputs]
set -euo pipefail
bin=$(cd "$1" && pwd)/bin
against=${2:-bare}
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

# The program with its port open, given the options named, measured: prints its share.
program_share() {
    (cd "$work" && RS232_COM1=$work/port XDG_CACHE_HOME=$work/cache exec "$bin/cd4021-reader" "$@") \
        2>/dev/null &
    local program=$!
    local window
    window=$(xdotool search --sync --onlyvisible --name "PICAXEM" | head -1)
    [ $# -eq 0 ] || xdotool search --sync --onlyvisible --name "VSTUP" >/dev/null
    xdotool mousemove --window "$window" 144 32 click 1  # Start načítání
    xdotool mousemove 0 0                                 # off both windows and their tooltips
    share_of "$program"
    kill "$program"
    wait "$program" || true
}

bare_share() {
    "$bin/bare_timer_window" 2>/dev/null &
    local bare=$!
    xdotool search --sync --onlyvisible --name "^bare$" >/dev/null
    share_of "$bare"
    kill "$bare"
    wait "$bare" || true
}

if [ "$against" = --inputs ]; then
    other_name="the same with its inputs window open"
    other_share() { program_share --inputs; }
else
    other_name="bare Qt window with a 100 ms timer"
    other_share() { bare_share; }
fi
program_runs=() other_runs=()
for _ in $(seq "$runs"); do
    program_runs+=("$(program_share)")
    other_runs+=("$(other_share)")
    echo "  program, port open, nothing arriving: ${program_runs[-1]} %; $other_name: ${other_runs[-1]} %"
done
sorted() { printf '%s\n' "$@" | sort -n; }
median() { sorted "$@" | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
range() { sorted "$@" | awk 'NR == 1 {low = $1} {high = $1} END {print low "–" high}'; }
echo "MEDIAN idle with the port open: $(median "${program_runs[@]}") % of one core ($(range "${program_runs[@]}")); $other_name: $(median "${other_runs[@]}") % ($(range "${other_runs[@]}"))"
if [ "$against" = --inputs ]; then
    low=$(sorted "${program_runs[@]}" | head -1) high=$(sorted "${program_runs[@]}" | tail -1)
    outside=$(printf '%s\n' "${other_runs[@]}" |
        awk -v low="$low" -v high="$high" '$1 < low || $1 > high {n++} END {print n + 0}')
    echo "WITH THE INPUTS WINDOW: $outside of $runs runs outside the range without it"
fi

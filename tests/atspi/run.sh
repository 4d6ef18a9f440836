#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The end-to-end accessibility test: the program under Xvfb with the AT-SPI bus running, a
# simulated PICAXE on COM1, and client.py (or CLIENT, with the program started with ARGUMENT)
# reading the window as a screen reader would.
#   run.sh PROGRAM SIMULATOR [CLIENT ARGUMENT]
set -euo pipefail
program=$(realpath "$1") simulator=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
client=${3:-$here/client.py}
arguments=("${@:4}")
# A session bus of its own, whatever the caller has.
if [ -z "${ATSPI_TEST_SESSION:-}" ]; then
    exec env ATSPI_TEST_SESSION=1 dbus-run-session -- "$0" "$@"
fi
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

Xvfb -displayfd 9 -screen 0 1024x768x24 9>"$work/display" >/dev/null 2>&1 &  # a free display
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
"$simulator" --link "$work/COM1" --interval 100 --pattern counter >/dev/null &
pids+=($!)
for _ in $(seq 50); do [ -L "$work/COM1" ] && break; sleep 0.1; done
(cd "$work" && RS232_COM1="$work/COM1" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
    "$program" "${arguments[@]}" >"$work/program.log" 2>&1) &
pids+=($!)
timeout 60 /usr/bin/python3 "$client" || { echo "DISPLAY=$DISPLAY"; cat "$work/program.log"; exit 1; }

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the program needs, builds it, and opens it. The build's output goes to
# build/start.log; each step shows as one line.
#
#   ./tools/start.sh               a simulated PICAXE on COM1: press "Start načítání"
#   ./tools/start.sh --real-ports  the real serial ports (COM1 is the first one found, or RS232_COM1)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
BUILD="$REPO_ROOT/build"
BIN="$BUILD/bin"
mkdir -p "$BUILD"
export STEP_LOG="$BUILD/start.log"
: >"$STEP_LOG"

install_program_packages
# The program, its library, the simulator and the manual pages: what an install takes.
# Warnings stay warnings here, even in a build folder that tools/test.sh made strict.
setup_build "$BUILD" -DBUILD_TESTING=OFF -DCD4021_BENCHMARKS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF

if [ "${1:-}" = --real-ports ]; then
    exec "$BIN/cd4021-reader"
fi

echo "Spouštím napodobený PICAXE / starting the simulated PICAXE"
demo=$(mktemp -d)
mkfifo "$demo/ready"
"$BIN/picaxe-sim" --link "$demo/COM1" >"$demo/ready" 2>>"$STEP_LOG" &
simulator=$!
trap 'kill "$simulator" 2>/dev/null; wait "$simulator" 2>/dev/null; rm -rf "$demo"' EXIT
# It prints its device's path once the pseudo-terminal and the link to it are there; a program
# started before that finds no COM1.
if ! read -r -t 30 device <"$demo/ready" || [ ! -L "$demo/COM1" ]; then
    echo "Napodobený PICAXE se nespustil / the simulated PICAXE did not start: $STEP_LOG" >&2
    exit 1
fi
echo "COM1 je napodobený PICAXE na $device ($BIN/picaxe-sim --help řekne víc); stiskněte \"Start načítání\"."
echo "COM1 is a simulated PICAXE on $device ($BIN/picaxe-sim --help tells more); press \"Start načítání\"."
RS232_COM1="$demo/COM1" "$BIN/cd4021-reader"

#!/usr/bin/env bash
# Installs what is missing, builds, and opens the program.
#
#   ./tools/start.sh               a simulated PICAXE on COM1: press "Start načítání"
#   ./tools/start.sh --real-ports  the real serial ports (COM1 is the first one found, or RS232_COM1)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_missing_packages
# Only what it opens, so that the window comes up without building every test first.
BUILD_TARGETS="cd4021-reader rs232 picaxe-sim" setup_build "$REPO_ROOT/build"
BIN="$REPO_ROOT/build/bin"

if [ "${1:-}" = --real-ports ]; then
    exec "$BIN/cd4021-reader"
fi

demo=$(mktemp -d)
"$BIN/picaxe-sim" --link "$demo/COM1" >/dev/null &
simulator=$!
trap 'kill "$simulator" 2>/dev/null; wait "$simulator" 2>/dev/null; rm -rf "$demo"' EXIT
for _ in $(seq 50); do [ -L "$demo/COM1" ] && break; sleep 0.1; done
echo "COM1 is a simulated PICAXE ($BIN/picaxe-sim --help tells more); press \"Start načítání\"."
RS232_COM1="$demo/COM1" "$BIN/cd4021-reader"

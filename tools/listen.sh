#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs Orca over the window on a display of its own and prints what Orca says, from its debug
# log (no speech server is started, so nothing is heard and Orca logs each utterance instead).
# A simulated PICAXE sends a counter on COM1. The arguments are xdotool key names pressed one
# after another, or "sleepN" for a pause; by default: Tab to Start, press it, back to the text
# box, and read its lines. LISTEN_SIMULATOR, when set, replaces the simulator's options (for
# example "--replay FILE --count 1" for a text of one's own); LISTEN_LOG names a file for
# Orca's whole debug log. Ctrl+G among the keys opens the inputs window, for example
#   tools/listen.sh Tab Tab Return sleep2 ctrl+g Tab Tab Tab Tab
#   tools/listen.sh [KEY...]
if [ -z "${LISTEN_SESSION:-}" ]; then  # a session bus of its own
    source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
    install_missing_packages "${TEST_PACKAGES[@]}" orca openbox
    BUILD_TARGETS="cd4021-reader rs232 picaxe-sim" setup_build "$REPO_ROOT/build"
    exec env LISTEN_SESSION=1 BIN="$REPO_ROOT/build/bin" dbus-run-session -- "$0" "$@"
fi
set -euo pipefail
[ $# -gt 0 ] || set -- Tab Tab Return sleep3 shift+Tab shift+Tab ctrl+Home Down Down Up
work=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT

Xvfb -displayfd 9 -screen 0 1280x800x24 9>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
read -ra simulator <<<"${LISTEN_SIMULATOR:---interval 300 --pattern counter}"
"$BIN/picaxe-sim" --link "$work/COM1" "${simulator[@]}" >/dev/null 2>&1 &
pids+=($!)
# SPEECHD_CMD=/bin/false: Orca finds no speech server and cannot start one.
mkdir "$work/home"
HOME="$work/home" SPEECHD_CMD=/bin/false SPEECHD_ADDRESS="unix_socket:$work/no-speech" \
    orca --disable=braille --disable=braille-monitor --debug-file="$work/orca.log" >/dev/null 2>&1 &
pids+=($!)
sleep 5
(cd "$work" && RS232_COM1="$work/COM1" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
    "$BIN/cd4021-reader" >/dev/null 2>&1) &
pids+=($!)
sleep 4
xdotool search --sync --name "PICAXEM" windowactivate --sync >/dev/null
sleep 2
for key in "$@"; do
    case $key in
        sleep*) sleep "${key#sleep}" ;;
        *) xdotool key "$key"; sleep 1.5 ;;
    esac
done
sleep 2
[ -z "${LISTEN_LOG:-}" ] || cp "$work/orca.log" "$LISTEN_LOG"  # Orca's whole log, when asked
grep -a "SPEECH OUTPUT" "$work/orca.log" | sed "s/^.*SPEECH OUTPUT: //; s/{'established'.*//"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/inputs_window.png, the README's picture of the inputs window, from the program as
# it is: started with --inputs under an Xvfb of its own, reading picaxe-sim's walk for a few
# seconds, with cursors A and B set by clicks.
#
# tools/inputs_screenshot.sh [BUILD_DIR]   (default build/; needs Xvfb, xdotool, ImageMagick)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=$(realpath "${1:-build}")
out=$PWD/docs/inputs_window.png
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$work/display" &
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")

"$build/bin/picaxe-sim" --link "$work/COM1" --pattern walk --interval 40 >/dev/null &
for _ in $(seq 50); do [[ -e $work/COM1 ]] && break; sleep 0.1; done
(cd "$work" && RS232_COM1="$work/COM1" exec "$build/bin/cd4021-reader" --inputs) &

form=$(xdotool search --sync --name 'NAČÍTÁNÍ CD4021 PICAXEM' | head -1)
inputs=$(xdotool search --sync --name 'PRŮBĚH VSTUPŮ CD4021' | head -1)
xdotool mousemove --window "$form" 151 31 click 1  # Start načítání, at the default 1200 baud
sleep 8
xdotool mousemove --window "$inputs" 420 260 click 1
xdotool keydown shift mousemove --window "$inputs" 700 260 click 1 keyup shift
xdotool mousemove --window "$inputs" 560 300  # a pulse's figures under the pointer
sleep 0.5
import -window "$inputs" "$out"
echo "$out"

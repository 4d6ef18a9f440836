#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window shows the program's own icon (title bar, taskbar, Alt+Tab), at the small and the
# large sizes, as the X server hands it to the desktop, and names its menu entry for the desktop
# to match it to. Usage: window_icon_test.sh PROGRAM   (under xvfb-run)
set -euo pipefail
program=$1
QT_QPA_PLATFORM=xcb "$program" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(timeout 30 xdotool search --sync --name '^NAČÍTÁNÍ CD4021 PICAXEM$' | head -1)
icons=$(xprop -id "$window" -len 100000000 _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u)
for size in 16 32 48 256; do
    grep -qx "Icon ($size x $size)" <<<"$icons" || { echo "no $size px icon, only: $icons"; exit 1; }
done
xprop -id "$window" WM_CLASS | grep -q '"cd4021-reader"' ||
    { echo "the window's class: $(xprop -id "$window" WM_CLASS)"; exit 1; }
echo "ok: the window's icons: $(tr '\n' ' ' <<<"$icons")"

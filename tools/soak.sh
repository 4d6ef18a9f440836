#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs the soak for MINUTES (default 10): picaxe-sim
# replays a known byte stream at 115200-baud pacing into the program (offscreen), which saves
# periodically; the saved text is then compared byte for byte with what was sent.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_missing_packages
MINUTES=${1:-10}
setup_build "$REPO_ROOT/build"
QT_QPA_PLATFORM=offscreen "$REPO_ROOT/build/bin/soak_run" $((MINUTES * 60)) 2>/dev/null

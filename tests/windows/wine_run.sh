#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program under Wine, as ctest's emulator for the Windows build.
# Usage: wine_run.sh WINEPREFIX 'FOLDER;FOLDER...' PROGRAM [ARGUMENTS...], the folders (Windows
# paths) those where Wine looks for DLLs.
set -euo pipefail
export WINEPREFIX=$1 WINEPATH=$2
shift 2
export WINEDEBUG=-all
"$(dirname "${BASH_SOURCE[0]}")/wine_prefix.sh"
exec wine "$@"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Undoes the install into the prefix that this script lies in: removes every file the install
# put there, then the folders it made, those that are empty by then. The cache folder is left:
# it holds nothing once the program has ended, and other installs may use it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
files="$here/installed-files"
[ -f "$files" ] || { echo "Chybí seznam instalovaných souborů / no list of installed files: $files" >&2; exit 1; }
folders=()
[ -f "$here/made-folders" ] && mapfile -t folders <"$here/made-folders"
xargs -d '\n' rm -f -- <"$files"
for folder in "${folders[@]}"; do
    [ -n "$folder" ] && rmdir --ignore-fail-on-non-empty -- "$folder" 2>/dev/null || true
done
echo "Odinstalováno / uninstalled: cd4021-reader z / from ${here%/share/cd4021-reader}"
cache=${XDG_CACHE_HOME:-}
[[ $cache == /* ]] || cache=$HOME/.cache  # as the program takes it
echo "Mezipaměť / the cache folder (prázdná, když program neběží / empty while the program is not running):"
echo "  $cache/cd4021-reader"

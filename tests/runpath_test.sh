#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every binary of the build tree and of an install into a temporary prefix: each RUNPATH or RPATH
# entry names an absolute folder or one relative to the binary ($ORIGIN), never the current
# folder (an empty entry or a relative path), from which a stray librs232.so could be loaded.
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null

checked=0 bad=0
while IFS= read -r -d '' file; do
    head -c 4 "$file" | grep -q $'\x7fELF' || continue
    checked=$((checked + 1))
    paths=$(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]/\2/p')
    [ -n "$paths" ] || continue
    while IFS= read -r entry; do
        case $entry in
            /* | '$ORIGIN' | '$ORIGIN'/*) ;;
            *) echo "$file: RUNPATH [$paths] has the entry '$entry'"; bad=$((bad + 1)) ;;
        esac
    done < <(awk -F: '{ for (i = 1; i <= NF; i++) print $i }' <<<"$paths")
done < <(find "$build_dir/bin" "$build_dir/lib" "$work/prefix" -type f -print0)
[ "$checked" -gt 0 ] || { echo "no binaries found"; exit 1; }
[ "$bad" -eq 0 ] || exit 1
echo "runpath ok: $checked binaries"

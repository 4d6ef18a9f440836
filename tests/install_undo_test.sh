#!/usr/bin/env bash
# An install into a prefix is undone with the list it leaves there, also after a package was
# built from the same tree in between; nothing of the program stays behind.
set -euo pipefail
build_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
(cd "$build_dir" && cpack -G DEB -B "$work/package" >/dev/null)

list="$prefix/share/cd4021-reader/installed-files"
test -f "$list" || { echo "no list of installed files at $list"; exit 1; }
# The README's undo, word for word.
xargs -d '\n' rm -f -- <"$list"
rmdir "$prefix/lib/cd4021-reader" "$prefix/share/doc/cd4021-reader" "$prefix/share/cd4021-reader"
left=$(find "$prefix" -type f)
[ -z "$left" ] || { echo "left behind:"; echo "$left"; exit 1; }
echo "install undone"

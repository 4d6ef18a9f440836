#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installing and removing as an ordinary user (one made for the tests when run as root), in a
# fresh build tree of its own that nothing has been built in yet, and with a home of its own:
#  - an install into a folder it may not write stops before it has copied anything;
#  - cmake --install into ~/.local builds what it needs itself, and no test, also when given
#    the prefix as a relative path;
#  - the menu entry starts the program by its full path, without ~/.local/bin on PATH;
#  - man finds the English and the Czech manual page;
#  - a package built in between changes nothing outside the build folder;
#  - the undo removes every file and every folder the installs made, and names the cache folder.
# Usage: install_undo_test.sh SOURCE_DIR
set -euo pipefail
fail() { echo "$@"; exit 1; }

if [ "${1:-}" != --as-user ]; then
    source_dir=$1
    work=$(mktemp -d -t cd4021-install-test.XXXXXX)
    trap 'rm -rf "$work"' EXIT
    mkdir "$work/home of the user"  # a blank in the path, as some homes have
    # The compiler's temporary files too stay in this run's folder, where another run at the
    # same time does not take them for its own.
    mkdir "$work/tmp"
    if [ "$(id -u)" -eq 0 ]; then
        # A user of its own: what other tests do as another user is not this one's doing.
        user=cd4021-install
        id "$user" >/dev/null 2>&1 || useradd -m "$user" 2>/dev/null || id "$user" >/dev/null
        # A copy of the sources, which the user may not be allowed to read where they are.
        mkdir "$work/source"
        tar -C "$source_dir" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$work/source" -xf -
        source_dir=$work/source
        chmod 755 "$work"
        chown -R "$user:" "$work/home of the user" "$work/source" "$work/tmp"
        mkdir "$work/build" && chown "$user:" "$work/build"
        as_user=(runuser -u "$user" --)
    else
        as_user=()
    fi
    "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$work/home of the user" LANG=C.UTF-8 \
        TMPDIR="$work/tmp" \
        CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}" \
        "$0" --as-user "$source_dir" "$work"
    exit
fi

source_dir=$2
work=$3
build=$work/build
mkdir -p "$build"
cd "$HOME"
cmake -S "$source_dir" -B "$build" >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }

# share/ can't be written: nothing may land in bin/ or lib/ either.
mkdir -p blocked/share && chmod 555 blocked/share
if cmake --install "$build" --prefix "$HOME/blocked" >"$build/blocked.log" 2>&1; then
    fail "an install into a folder that can't be written succeeded"
fi
left=$(find blocked -mindepth 1 -not -path blocked/share)
[ -z "$left" ] || fail "the failed install left behind:" $'\n'"$left"
test -x "$build/bin/cd4021-reader" || { cat "$build/blocked.log"; fail "the install built nothing"; }
test ! -e "$build/bin/reading_tests" || fail "the install built the tests"

# A folder of ~/.local that was there before, with a file of its own.
mkdir -p .local/bin && echo keep >.local/bin/other
prefix=$HOME/.local
cmake --install "$build" --prefix "$prefix" >"$build/install.log" 2>&1 || { cat "$build/install.log"; exit 1; }
# A second install over the first, as after an update, given the prefix relative to the home:
# its undo removes the same.
cmake --install "$build" --prefix .local >>"$build/install.log" 2>&1 || { cat "$build/install.log"; exit 1; }

# The menu entry's command, read as a desktop reads it, with PATH not naming ~/.local/bin.
# The entry's own Exec line, not its actions'.
exec_line=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$prefix/share/applications/cd4021-reader.desktop")
eval "command=($exec_line)"
[ "${command[0]}" = "$prefix/bin/cd4021-reader" ] || fail "the menu entry runs: $exec_line"
"${command[@]}" --version | grep -q . || fail "the menu entry's command did not run"

export LC_ALL=C.UTF-8 MANPATH="$prefix/share/man"
man -L cs -P cat cd4021-reader 2>/dev/null | grep -q '^JMÉNO' || fail "man -L cs shows no Czech page"
man -L en -P cat cd4021-reader 2>/dev/null | grep -q '^NAME' || fail "man shows no English page"

list="$prefix/share/cd4021-reader/installed-files"
cp "$list" "$HOME/list-before"
touch "$HOME/before-package"
(cd "$build" && cpack -G DEB >"$build/cpack.log" 2>&1) || { cat "$build/cpack.log"; exit 1; }
test ! -e "$build/bin/reading_tests" || fail "the package build built the tests"
# All that this user could have changed: its own files, anywhere but in the build folder (and in
# the folders of this test run at the same time from another tree).
others="$(dirname "$work")/cd4021-install-test.*"
changed=$(find / /tmp /var/tmp /dev/shm -xdev \
               \( -path "$build" -o -path "$others" ! -path "$work" ! -path "$work/*" \) -prune \
               -o -user "$(id -u)" -newer "$HOME/before-package" -print 2>/dev/null || true)
[ -z "$changed" ] || fail "the package build changed files outside the build folder:" $'\n'"$changed"
cmp -s "$list" "$HOME/list-before" || fail "the package build changed the install's list"

undo=$(bash "$prefix/share/cd4021-reader/uninstall.sh")
grep -qF "$HOME/.cache/cd4021-reader" <<<"$undo" || fail "the undo does not name the cache folder: $undo"
left=$(cd "$prefix" && find . | sort)
[ "$left" = $'.\n./bin\n./bin/other' ] || fail "the undo left behind:" $'\n'"$left"
echo "installed and undone as $(id -un)"

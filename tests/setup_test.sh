#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/setup.sh for a user who is neither root nor has sudo: for what is missing it installs
# nothing and prints the one apt-get line that would install it; with nothing missing it is
# silent. As root it runs as an ordinary user made for the tests. Usage: setup_test.sh SOURCE_DIR
set -euo pipefail
setup=$1/tools/setup.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$@"; exit 1; }

# A PATH with what setup.sh calls, and no sudo.
mkdir "$work/bin"
for tool in bash dirname dpkg-query grep id; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    id tester >/dev/null 2>&1 || useradd -m tester 2>/dev/null || id tester >/dev/null
    chmod 755 "$work"
    as_user=(runuser -u tester --)
fi
install() {
    "${as_user[@]}" env -i PATH="$work/bin" bash -c 'source "$0"; install_packages "$@"' \
        "$setup" "$@" >"$work/out" 2>"$work/err"
}

if install bash no-such-package-cd4021; then fail "it went on with a package missing"; fi
[ ! -s "$work/out" ] || fail "it printed: $(cat "$work/out")"
line="  apt-get update && apt-get install -y --no-install-recommends no-such-package-cd4021"
grep -qxF -- "$line" "$work/err" || fail "no apt-get line for the missing package:" "$(cat "$work/err")"
[ "$(grep -c apt-get "$work/err")" -eq 1 ] || fail "more than one apt-get line:" "$(cat "$work/err")"

install bash || fail "it failed with nothing missing:" "$(cat "$work/err")"
[ ! -s "$work/out" ] && [ ! -s "$work/err" ] || fail "it spoke with nothing missing"
echo "setup ok"

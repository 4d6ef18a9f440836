#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every tracked C++ source is as clang-format leaves it with the repository's
# .clang-format, and names each file that is not; `clang-format -i FILE` formats one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! said=$(clang-format --dry-run --Werror "${sources[@]}" 2>&1); then
    echo "Not formatted as .clang-format says (clang-format -i FILE formats one):" >&2
    grep -o '^[^: ]*\.\(cpp\|h\):[0-9]*' <<<"$said" | sort -u -t: -k1,1 | sed 's/^/  /' >&2 ||
        echo "$said" >&2
    exit 1
fi

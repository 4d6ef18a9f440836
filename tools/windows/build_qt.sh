#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt's Core, Gui, Widgets and Test for 64-bit Windows from Debian's own qt6-base source,
# with the windows and offscreen platform plugins, and installs it into the cache folder that
# qt_prefix.sh names. A Qt already there is reused. Usage: build_qt.sh [PARALLEL_JOBS]
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/qt_prefix.sh"
prefix=$(qt_windows_prefix)
jobs=${1:-8}

# Written last, so that an install cut short is not taken for a Qt.
stamp="$prefix/.complete"
if [ -e "$stamp" ]; then
  echo "Qt for Windows already built: $prefix"
  exit 0
fi

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

# apt-get source needs a deb-src line for the system's own archive and suite.
ensure_source_line() {
  local list=/etc/apt/sources.list.d/cd4021-reader-debian-src.sources
  grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && return 0
  grep -qs '^deb-src ' /etc/apt/sources.list && return 0
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' \
      'Suites: bookworm bookworm-updates' 'Components: main' \
      'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
      "${sudo[@]}" tee "$list" >/dev/null
  apt_retry "${sudo[@]}" apt-get update
}

# Another apt may hold the lock for a while.
apt_retry() {
  local attempt
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    "$@" && return 0
    echo "apt failed (attempt $attempt); retrying in a minute" >&2
    sleep 60
  done
  return 1
}

packages=(dpkg-dev cmake ninja-build g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
          mingw-w64-tools qt6-base-dev qt6-base-dev-tools qt6-translations-l10n)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
      missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt_retry "${sudo[@]}" apt-get update
  apt_retry env DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y \
      --no-install-recommends "${missing[@]}"
fi
ensure_source_line

cache=$(dirname "$prefix")
work="$cache/work-$(basename "$prefix")"
rm -rf "$work"
mkdir -p "$work"
(cd "$work" && apt_retry apt-get source --download-only qt6-base &&
 dpkg-source -x qt6-base_"$QT_WINDOWS_VERSION"+*.dsc source >/dev/null)

cmake -S "$work/source" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$QT_WINDOWS_TOOLCHAIN" -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${QT_WINDOWS_OPTIONS[@]}"
nice -n 10 cmake --build "$work/build" --parallel "$jobs"
rm -rf "$prefix"
cmake --install "$work/build"
# Qt's own Czech texts (its context menus), which are the same files on every system.
install -D -m 644 /usr/share/qt6/translations/qtbase_cs.qm "$prefix/translations/qtbase_cs.qm"
touch "$stamp"
rm -rf "$work"
echo "Qt for Windows built: $prefix"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Where the Qt for Windows built by build_qt.sh lives. Sourced by build_qt.sh for the options;
# run on its own, it prints the folder. The folder's name carries the Qt version and a hash of
# the options and the toolchain file, so that a change to either builds a Qt of its own.
set -euo pipefail

QT_WINDOWS_VERSION=6.4.2
QT_WINDOWS_TOOLCHAIN=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../cmake" && pwd)/mingw-w64-x86_64.cmake
QT_WINDOWS_OPTIONS=(
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQt6HostInfo_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6HostInfo
  -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  # Only Core, Gui, Widgets and, for our tests, Test.
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=ON
  # The source lacks the wintab header that tablet events need.
  -DFEATURE_tabletevent=OFF
  # 6.4.2's Windows platform plugin does not compile without it; it comes out as dynamic OpenGL.
  -DFEATURE_opengl=ON
  # Debian's source keeps these in src/3rdparty; there are no system ones for Windows.
  -DINPUT_harfbuzz=qt -DINPUT_freetype=qt -DINPUT_pcre=qt -DINPUT_libpng=qt -DINPUT_libjpeg=qt
  -DFEATURE_system_zlib=OFF
)

qt_windows_prefix() {
  local hash
  # The licence line changes nothing that is built.
  hash=$( { printf '%s\n' "${QT_WINDOWS_OPTIONS[@]}"
            grep -v 'SPDX-License-Identifier' "$QT_WINDOWS_TOOLCHAIN"; } | sha256sum | cut -c1-12)
  echo "${XDG_CACHE_HOME:-$HOME/.cache}/cd4021-reader-windows/qt-$QT_WINDOWS_VERSION-$hash"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  qt_windows_prefix
fi

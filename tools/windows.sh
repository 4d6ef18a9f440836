#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build on Debian: installs what is missing, builds Qt for Windows from Debian's
# source once (cached, see tools/windows/build_qt.sh), cross-builds the program, its zip and its
# installer, and runs the Windows tests under Wine on an Xvfb display of their own, with the
# Linux picaxe-sim (built natively) feeding the end-to-end test. Given a code-signing
# certificate, SIGN_PKCS12=cert.p12 SIGN_PASSWORD_FILE=password.txt (and SIGN_TIMESTAMP_URL for
# a timestamp), it signs the program, RS232.dll, the uninstaller and the installer.
# Usage: [SIGN_PKCS12=… SIGN_PASSWORD_FILE=…] tools/windows.sh [BUILD_DIR]   (default build-windows)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_missing_packages g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools \
    ninja-build wine64 wine nsis googletest xvfb xdotool x11-utils xclip imagemagick python3 \
    fonts-liberation fonts-dejavu-core python3-fonttools librsvg2-bin icoutils osslsigncode \
    openssl python3-pefile
build=${1:-$REPO_ROOT/build-windows}

"$REPO_ROOT/tools/windows/build_qt.sh" 8
qt=$("$REPO_ROOT/tools/windows/qt_prefix.sh")
BUILD_TARGETS=picaxe-sim setup_build "$REPO_ROOT/build"

# The cached Qt remembers the toolchain file of the tree that built it, which may be gone: this
# tree's own is the same file (the cache folder's name hashes it). A compiler warning fails the
# build, as in tools/test.sh.
"$qt/bin/qt-cmake" -S "$REPO_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$REPO_ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
    -DCD4021_BENCHMARKS=OFF -DCD4021_PICAXE_SIM="$REPO_ROOT/build/bin/picaxe-sim" \
    -DCD4021_SIGN_PKCS12="${SIGN_PKCS12:-}" -DCD4021_SIGN_PASSWORD_FILE="${SIGN_PASSWORD_FILE:-}"
cmake --build "$build" --parallel 4

# A free display of its own, so that two builds can run their tests side by side.
displays=$(mktemp)
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$displays" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$displays"' EXIT
for _ in $(seq 100); do [ -s "$displays" ] && break; sleep 0.1; done
display=$(head -n1 "$displays")
[ -n "$display" ] || { echo "Xvfb did not start" >&2; exit 1; }
# The tests' Wine prefix made before ctest lists the tests, which it gives seconds each.
WINEPREFIX="$build/wine" "$REPO_ROOT/tests/windows/wine_prefix.sh"
DISPLAY=":$display" ctest --test-dir "$build" --output-on-failure --parallel 4

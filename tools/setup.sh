# Sourced by start.sh and test.sh: installs the Debian packages that are missing, then
# configures and builds. Usage: [BUILD_TARGETS="a b"] setup_build BUILD_DIR [CMAKE_ARGUMENTS...]
# (all targets unless BUILD_TARGETS names some).
set -euo pipefail

REPO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PACKAGES=(cmake g++ make pkg-config qt6-base-dev qt6-base-private-dev qt6-translations-l10n fonts-liberation
          libgtest-dev libgmock-dev libbenchmark-dev dpkg-dev clang libclang-rt-dev)
# What only the tests use: the package's checks, and a desktop with its accessibility bus.
TEST_PACKAGES=(lintian man-db xvfb dbus at-spi2-core python3-pyatspi xdotool)

install_missing_packages() {
    local missing=()
    for package in "${PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends \
        "${missing[@]}"
}

setup_build() {
    local build_dir=$1
    shift
    cmake -S "$REPO_ROOT" -B "$build_dir" "$@"
    cmake --build "$build_dir" --parallel "$(nproc)" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
}

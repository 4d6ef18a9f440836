# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by start.sh, test.sh and the other tools: installs the Debian packages that are
# missing, then configures and builds. Usage: [BUILD_TARGETS="a b"] setup_build BUILD_DIR [CMAKE_ARGUMENTS...]
# (all targets unless BUILD_TARGETS names some; tests and benchmarks on unless the arguments
# turn them off). With STEP_LOG naming a file, each step says in one line what it does and
# keeps its output in that file.
set -euo pipefail

REPO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# What the program needs to be built and to run.
PROGRAM_PACKAGES=(cmake g++ make qt6-base-dev fonts-liberation qt6-translations-l10n
                  librsvg2-bin)
# What the tests, benchmarks and the package build need besides.
PACKAGES=("${PROGRAM_PACKAGES[@]}" pkg-config qt6-base-private-dev libgtest-dev libgmock-dev
          libbenchmark-dev dpkg-dev clang libclang-rt-dev)
# What only the tests use: the formatting check, the package's checks (its menu entry and
# AppStream metainfo validated), a desktop with its accessibility bus, and sigrok-cli, which
# reads the inputs' VCD export back.
TEST_PACKAGES=(clang-format lintian man-db xvfb dbus at-spi2-core python3-pyatspi xdotool
               desktop-file-utils appstream x11-utils sigrok-cli)

# Runs a command as one step: with STEP_LOG, says WHAT and keeps the output in the log, naming
# it when the step fails; without, the output shows as it comes.
step() {
    local what=$1
    shift
    if [ -z "${STEP_LOG:-}" ]; then
        "$@"
        return
    fi
    echo "$what"
    "$@" >>"$STEP_LOG" 2>&1 || {
        echo "Nepovedlo se; podrobnosti jsou v / failed; the details are in: $STEP_LOG" >&2
        exit 1
    }
}

# Installs those of the packages named that are missing, as root or through sudo; with neither,
# prints the line that would install them and stops.
install_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Chybí balíčky; nainstalujte je jako root / missing packages; install them as root:" >&2
            echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
            exit 1
        fi
        sudo=(sudo)
    fi
    step "Instaluji balíčky / installing packages: ${missing[*]}" "${sudo[@]}" sh -c \
        'apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$@"' \
        apt-get "${missing[@]}"
}

# Everything a developer's build needs, and the packages named besides.
install_missing_packages() {
    install_packages "${PACKAGES[@]}" "$@"
}

# Only what the program needs.
install_program_packages() {
    install_packages "${PROGRAM_PACKAGES[@]}"
}

setup_build() {
    local build_dir=$1
    shift
    step "Připravuji sestavení / configuring the build in $build_dir" \
        cmake -S "$REPO_ROOT" -B "$build_dir" -DBUILD_TESTING=ON -DCD4021_BENCHMARKS=ON "$@"
    step "Sestavuji / building" \
        cmake --build "$build_dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
}

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, checks the formatting, builds, and runs every test: the test suite in
# a plain build first, so that a broken build or test shows in seconds, then the fuzzers briefly,
# then the suite again under AddressSanitizer and UndefinedBehaviorSanitizer, and last the
# Windows build under Wine. A compiler warning fails each of these builds; tools/start.sh builds
# whatever a user's compiler warns about.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_missing_packages "${TEST_PACKAGES[@]}"
export QT_QPA_PLATFORM=offscreen
"$REPO_ROOT/tools/check_format.sh"

setup_build "$REPO_ROOT/build" -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
ctest --test-dir "$REPO_ROOT/build" --output-on-failure --parallel "$(nproc)"

# A short run of each fuzzer; tools/fuzz.sh with more seconds runs them longer.
"$REPO_ROOT/tools/fuzz.sh" 30

setup_build "$REPO_ROOT/build-sanitize" -DCD4021_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$REPO_ROOT/build-sanitize" --output-on-failure --parallel "$(nproc)"

# The Windows build and its tests under Wine; Qt for Windows is built once and then cached.
"$REPO_ROOT/tools/windows.sh"

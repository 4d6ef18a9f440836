#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang and runs them side by side, each for SECONDS (default
# 300), seeded from tests/fuzz/corpus (which it leaves as it is) and given tests/fuzz/NAME.dict
# where there is one. The large streams in corpus/received_text_large run once each first, as
# they take seconds apiece. A crash or a broken invariant stops it with the input that caused it
# saved in the current folder.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_missing_packages clang libclang-rt-dev  # the sanitizer runtime of the default clang
SECONDS_EACH=${1:-300}
BUILD="$REPO_ROOT/build-fuzz"
CORPUS="$REPO_ROOT/tests/fuzz/corpus"
# Warnings fail this build, as they fail tools/test.sh's others.
CXX=clang++ cmake -S "$REPO_ROOT/tests/fuzz" -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$BUILD" --parallel "$(nproc)"

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Runs fuzzer $1 with the rest as its arguments, its output in $WORK/$1.log. The output goes
# through a pipe: received_text_fuzzer limits the size of the files it writes while it runs,
# and a log file would fall under that limit.
run() {
    local fuzzer=$1
    shift
    "$BUILD/$fuzzer" "$@" 2>&1 | cat >"$WORK/$fuzzer.log"
    return "${PIPESTATUS[0]}"
}

# Prints what a run of fuzzer $1 ended with; its whole end when it failed with status $2.
report() {
    echo "== $1"
    grep -aE "^(#[0-9]+ +DONE|Done |Executed |==[0-9]+==ERROR|SUMMARY|.*deadly signal)" \
        "$WORK/$1.log" || true
    [ "$2" -eq 0 ] || { tail -n 40 "$WORK/$1.log"; echo "$1 failed"; }
}

status=0
run received_text_fuzzer "$CORPUS"/received_text_large/* || status=$?
report received_text_fuzzer "$status"
[ "$status" -eq 0 ] || exit "$status"

echo "== start_fuzzer, receive_fuzzer, received_text_fuzzer and inputs_fuzzer, $SECONDS_EACH s each, side by side"
pids=()
for fuzzer in start_fuzzer receive_fuzzer received_text_fuzzer inputs_fuzzer; do
    mkdir "$WORK/${fuzzer}_corpus"
    options=(-max_total_time="$SECONDS_EACH" -max_len=4096)
    [ -f "$REPO_ROOT/tests/fuzz/${fuzzer%_fuzzer}.dict" ] &&
        options+=(-dict="$REPO_ROOT/tests/fuzz/${fuzzer%_fuzzer}.dict")
    run "$fuzzer" "${options[@]}" "$WORK/${fuzzer}_corpus" "$CORPUS/${fuzzer%_fuzzer}" &
    pids+=("$fuzzer:$!")
done
failed=0
for entry in "${pids[@]}"; do
    status=0
    wait "${entry#*:}" || status=$?
    report "${entry%%:*}" "$status"
    [ "$status" -eq 0 ] || failed=$status
done
exit "$failed"

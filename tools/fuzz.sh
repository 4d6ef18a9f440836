#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 300), seeded from
# tests/fuzz/corpus (which it leaves as it is). A crash or a broken invariant stops it with the
# input that caused it saved in the current folder.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_missing_packages clang libclang-rt-dev  # the sanitizer runtime of the default clang
SECONDS_EACH=${1:-300}
BUILD="$REPO_ROOT/build-fuzz"
# Warnings fail this build, as they fail tools/test.sh's others.
CXX=clang++ cmake -S "$REPO_ROOT/tests/fuzz" -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build "$BUILD" --parallel "$(nproc)"
for fuzzer in start_fuzzer receive_fuzzer; do
    corpus=$(mktemp -d)
    seeds="$REPO_ROOT/tests/fuzz/corpus/${fuzzer%_fuzzer}"
    echo "== $fuzzer for $SECONDS_EACH s"
    status=0
    "$BUILD/$fuzzer" -max_total_time="$SECONDS_EACH" "$corpus" "$seeds" >"$corpus.log" 2>&1 || status=$?
    grep -E "^(#[0-9]+ +DONE|Done |==[0-9]+==ERROR|SUMMARY|.*deadly signal)" "$corpus.log" || true
    [ "$status" -eq 0 ] || tail -n 40 "$corpus.log"
    rm -rf "$corpus" "$corpus.log"
    [ "$status" -eq 0 ] || { echo "$fuzzer failed"; exit "$status"; }
done

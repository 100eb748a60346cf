#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs each for SECONDS (default 60), one after another.
# Usage: ./fuzz.sh [SECONDS] [TARGET...]   targets: character settings lists numerology pages
# What a run finds is kept as build-fuzz/artifacts/<target>-crash-...; the run stops there and the
# script fails. New inputs the fuzzer keeps go to build-fuzz/corpus/<target>/, the seeds stay in
# fuzz/corpus/<target>/.
set -euo pipefail
cd "$(dirname "$0")"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(character settings lists numerology pages)

source scripts/setup.sh
TESSARIN_PACKAGES+=(clang libclang-rt-14-dev)
tessarin_install

echo "== Building the fuzz targets in build-fuzz"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_BUILD_FUZZ=ON \
    -DTESSARIN_BUILD_TESTS=OFF -DTESSARIN_BUILD_BENCH=OFF >/dev/null
cmake --build build-fuzz --target "${targets[@]/#/fuzz_}" --parallel 2

# A character file is 13246 bytes; the other inputs are texts whose values run up to 2047 bytes.
max_len() {
    case "$1" in
    character) echo "-max_len=14000 -len_control=0" ;;
    *) echo "-max_len=8192" ;;
    esac
}

mkdir -p build-fuzz/artifacts
for target in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$target"
    log="build-fuzz/fuzz_$target.log"
    echo "== fuzz_$target for $seconds s (log: $log)"
    # shellcheck disable=SC2046
    if ! "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=25 $(max_len "$target") \
        -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/$target-" \
        "build-fuzz/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "== fuzz_$target found something: see build-fuzz/artifacts/" >&2
        exit 1
    fi
    grep -E '^stat::number_of_executed_units|^Done' "$log" | sed "s/^/   /"
done
echo "== Nothing found"

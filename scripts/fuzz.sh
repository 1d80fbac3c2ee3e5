#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan and UBSan) in build-fuzz/ and runs each on
# its seeds in fuzz/corpus/ for SECONDS (default 5), FUZZ_JOBS of them side by side.
#   scripts/fuzz.sh [SECONDS] [fuzz_NAME ...]
# New inputs go to build-fuzz/corpus/, a failing input to build-fuzz/artifacts/; replay one
# with build-fuzz/fuzz/fuzz_NAME FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-5}
shift || true
build=build-fuzz
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DQUIZOTUNE_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target quizotune_fuzzers >/dev/null

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=($(ls fuzz/corpus))
jobs=${FUZZ_JOBS:-$(( $(nproc) / 2 > 0 ? $(nproc) / 2 : 1 ))}
mkdir -p "$build/artifacts" "$build/logs"
export QT_QPA_PLATFORM=offscreen QUIZOTUNE_AUDIO=null
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0

run() {
    local target=$1
    mkdir -p "$build/corpus/$target"
    # The first folder takes what the run finds; the committed seeds stay as they are.
    if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
        "$build/corpus/$target" "fuzz/corpus/$target" >"$build/logs/$target.log" 2>&1; then
        echo 0
    else
        echo $?
    fi >"$build/logs/$target.rc"
}

for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    rm -f "$build/logs/$target.rc"
    run "$target" &
done
wait
passed=0
failed=0
for target in "${targets[@]}"; do
    log=$build/logs/$target.log
    if [ "$(cat "$build/logs/$target.rc" 2>/dev/null)" = 0 ]; then
        passed=$((passed + 1))
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz $target: ${runs:-?} runs in ${seconds} s"
    else
        failed=$((failed + 1))
        echo "fuzz $target: FAILED (input in $build/artifacts/, log $log)"
        # The reason and the input, without libFuzzer's progress lines and the stack frames.
        grep -av -e '^#' -e '^INFO:' -e '^    #' "$log" | tail -25
    fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

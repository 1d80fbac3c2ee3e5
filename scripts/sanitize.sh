#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan (clang) in build-asan/ and runs the whole
# test suite on it: any memory error, leak or undefined behaviour fails its test.
#   scripts/sanitize.sh [ctest arguments ...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-asan
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DQUIZOTUNE_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen QUIZOTUNE_AUDIO=null
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
# Instrumented code runs two to three times slower, and the audio player's test counts
# underruns in real time: a test that fails is run once more, and fails the run only if it
# fails again. Every report of a sanitizer is printed either way.
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --repeat until-pass:2 "$@"

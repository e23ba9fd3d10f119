#!/usr/bin/env bash
# Installs what is missing, builds the project with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ (or the folder given as $1) and runs the whole test suite headless under them, leak checks
# included. Any report stops the program that hit it with an abort, so its test fails; that holds for the helper
# programs the tests start too, whose own failure exit code must not hide a report. Slow: kept out of test.sh and
# CI.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build-sanitize}
"$top/scripts/install-deps.sh"

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELLOQ_BENCH=OFF "${launcher[@]}" \
  "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-omit-frame-pointer -O1" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j"$(nproc)"

cd "$build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:abort_on_error=1
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 900

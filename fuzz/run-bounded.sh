#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer into build-fuzz/ (or
# $LUMORA_FUZZ_BUILD_DIR) and fuzzes each for a bounded time
# (LUMORA_FUZZ_SECONDS, default 30). A finding fails the run; its input is
# kept in build-fuzz/fuzz/<target>/artifacts/ to be added to
# fuzz/regressions/<target>/ once fixed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMORA_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${LUMORA_FUZZ_SECONDS:-30}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DLUMORA_FUZZ=ON -DLUMORA_BENCH=OFF \
  -DLUMORA_JNI=OFF -DLUMORA_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build "$build" --parallel --target script_reader_fuzz save_file_fuzz plist_fuzz leaderboard_fuzz image_fuzz
ctest --test-dir "$build" -R '^fuzz\.' --output-on-failure --parallel 4 --timeout $((seconds * 4 + 60))

#!/usr/bin/env bash
# Builds the .xglo reader's fuzz target with clang and runs it for a bounded time. Warnings are not
# errors here: the common warning flags are gcc's.
#   glossary/fuzz/run_fuzz.sh [seconds]   (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
if ! command -v clang++ >/dev/null; then
  echo "run_fuzz: clang++ is not installed; the fuzz target needs clang (package clang)" >&2
  exit 1
fi
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTES_ONLY="base;glossary" -DTES_BUILD_TESTS=OFF -DTES_BUILD_BENCH=OFF -DTES_WERROR=OFF >/dev/null
fi
cmake --build "$build" --target xglo_fuzz
corpus="$build/xglo-corpus"
mkdir -p "$corpus"
cp -n "$root"/glossary/fuzz/corpus/* "$corpus"/ 2>/dev/null || true
"$build/bin/xglo_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 "$corpus"

#!/usr/bin/env bash
# Builds the INI reader's fuzz target with clang (libFuzzer, address and undefined-behaviour
# sanitizers) and runs it for a bounded time, seeded with the shipped settings files.
#   host/config/fuzz/run-ini-fuzz.sh [seconds]     (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
seconds=${1:-60}
build=${TES_FUZZ_BUILD:-$root/build/fuzz}
if ! command -v clang++ >/dev/null; then
  echo "clang++ is missing: the INI fuzz target needs clang (libFuzzer)" >&2
  exit 1
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTES_ONLY="base;platform;host" -DTES_BUILD_GUI=OFF -DTES_BUILD_TESTS=OFF -DTES_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -Wno-unknown-warning-option" >/dev/null
cmake --build "$build" --target ini_fuzz
corpus="$build/ini-corpus"
mkdir -p "$corpus"
cp -n "$root"/data/Settings/*.ini "$root"/data/TechPref.ini "$root"/data/Configs/*.wizini "$corpus"/ 2>/dev/null || true
"$build/bin/ini_fuzz" -max_total_time="$seconds" -max_len=2048 -timeout=10 -rss_limit_mb=2048 \
  -dict="$root/host/config/fuzz/ini.dict" -print_final_stats=1 "$corpus"

#!/usr/bin/env bash
# The capture benchmarks, on demand (not part of the test run).
#   capture/bench/run-bench.sh [BUILD_ROOT]
# Native: heap allocations during long strokes (must be 0) and instructions per move event
# (callgrind, from the difference of two runs, so start-up cost cancels out).
# Wine: injected move -> first segment pixel, when BUILD_ROOT/cross has a running bench.
set -euo pipefail
root=${1:-${BUILD_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)/build}}
bench=$root/native/bin/inklayer_core_bench
[ -x "$bench" ] || { echo "build the native tree first ($bench)" >&2; exit 2; }

"$bench" run 100000

if command -v valgrind >/dev/null; then
  tmp=$(mktemp -d)
  ir() {
    valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.$1" "$bench" run "$1" >/dev/null 2>&1 || true
    awk '/^summary:/ {print $2}' "$tmp/cg.$1"
  }
  a=$(ir 1000); b=$(ir 11000)
  echo "instructions per move event (core, callgrind): $(( (b - a) / 10000 ))"
  rm -rf "$tmp"
else
  echo "valgrind not installed: no instruction count"
fi

if [ -f "$root/cross/wine-bench.env" ] && [ -f "$root/cross/bin/inklayer_latency_bench.exe" ]; then
  ( . "$root/cross/wine-bench.env"; cd "$root/cross/bin"; wine inklayer_latency_bench.exe 300 )
else
  echo "no Wine bench running for $root/cross: no latency figure"
fi

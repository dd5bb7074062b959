#!/usr/bin/env bash
# Runs the Word batch benchmark on the Wine bench of a cross build tree and prints its figures.
#   e2e/bench/run.sh [CROSS_TREE]     (default: build/cross)
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
tree=$(cd "${1:-$src/build/cross}" && pwd)
bench="$src/testing/bench/wine-bench.sh"
started=
if ! "$bench" status "$tree" >/dev/null 2>&1; then
  "$bench" start "$tree"
  started=1
fi
trap '[ -z "$started" ] || "$bench" stop "$tree"' EXIT
cd "$tree/bin"
"$src/testing/bench/wine-run.sh" "$tree" "$tree/bin/e2e_word_batch_bench.exe"

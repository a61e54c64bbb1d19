#!/usr/bin/env bash
# Builds the programs and the benchmarks with optimisation, in build-bench/
# (a Release build of its own), and prints the one table of every speed and
# memory figure, measured side by side in one run (docs/benchmarks.md):
#
#   scripts/run-bench.sh            the whole table (under a minute once built)
#   scripts/run-bench.sh --runs 9   more runs of each whole-process figure
#   scripts/run-bench.sh --smoke    tiny sizes, once: shows that everything starts
#
# The table goes to standard output, the build's progress to standard error.
# Besides what the build needs it uses strace (to count index reads) and node
# with npm (for the general-purpose reader, installed from the npm registry at
# the version bench/npm/package-lock.json pins, into bench/npm/node_modules/),
# and the sqlite3 shell (the yardstick of the index build).
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build-bench"

"$top/scripts/ensure-deps.sh"

missing=()
command -v strace >/dev/null || missing+=(strace)
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
command -v sqlite3 >/dev/null || missing+=(sqlite3)
if [ ${#missing[@]} -ne 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "The benchmarks need: ${missing[*]}. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq </dev/null
    apt-get install -y -qq "${missing[@]}" </dev/null
fi

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DJ6_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_table >&2

(cd "$top/bench/npm" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)

flags=$(sed -n 's/^CMAKE_CXX_FLAGS:STRING=//p' "$build/CMakeCache.txt")
exec "$build/bench-bin/bench_table" \
    --programs "$build/bin" --bench-programs "$build/bench-bin" \
    --work "$build/bench-work" --npm "$top/bench/npm" \
    --build "Release (-O3${flags:+ $flags})" "$@"

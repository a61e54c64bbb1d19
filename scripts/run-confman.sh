#!/usr/bin/env bash
# Builds confman and starts it in the current directory, on ./j6.cfg unless a
# file is named: scripts/run-confman.sh [/NOCOLOR] [NAME.CFG]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

"$top/scripts/ensure-deps.sh" confman
# A first configuration leaves out the tests and benchmarks, whose packages
# only scripts/run-tests.sh installs; a build/ that exists is used as it is.
if [ -f "$top/build/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$top/build" >/dev/null
else
    cmake -S "$top" -B "$top/build" -G Ninja -DJ6_SANITIZE=OFF -DJ6_TESTS=OFF -DJ6_BENCH=OFF \
        >/dev/null
fi
cmake --build "$top/build" --target confman
exec "$top/build/bin/confman" "$@"

#!/usr/bin/env bash
# Builds confman and starts it in the current directory, on ./j6.cfg unless a
# file is named: scripts/run-confman.sh [/NOCOLOR] [NAME.CFG]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

"$top/scripts/ensure-deps.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DJ6_SANITIZE=OFF >/dev/null
cmake --build "$top/build" --target confman
exec "$top/build/bin/confman" "$@"

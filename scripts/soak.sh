#!/usr/bin/env bash
# The soak: a million requests (skip, read, findwine, open and close in turn)
# through j6host on a generated 65,535-record database, every answer checked
# against a model of the generated data, and dbaux's resident memory sampled
# at the start, in the middle and at the end and required to stay flat.
#
#   scripts/soak.sh [REQUESTS]      (default 1000000)
#
# It builds the plain build (build/) and runs build/test-bin/j6_soak; the
# test suite runs a 50,000-request form that checks the answers only.
set -uo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
requests=${1:-1000000}
[[ $requests =~ ^[0-9]+$ ]] && [ "$requests" -gt 0 ] || {
    echo "usage: scripts/soak.sh [REQUESTS]" >&2
    exit 2
}

"$top/scripts/ensure-deps.sh" || exit 1
cmake -S "$top" -B "$top/build" -G Ninja -DJ6_SANITIZE=OFF -DJ6_FUZZ=OFF >/dev/null &&
    cmake --build "$top/build" --target j6_soak j6host dbaux >/dev/null || exit 1
start=$(date +%s)
"$top/build/test-bin/j6_soak" --requests "$requests" --memory
status=$?
echo "j6_soak: $(($(date +%s) - start)) s"
exit $status

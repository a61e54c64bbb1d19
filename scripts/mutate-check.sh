#!/usr/bin/env bash
# The mutation runs: about 2,000 damaged data and index pairs through j6host
# and dbaux, plain and sanitized, and about 300 damaged j6.cfg files through
# confman in tmux, each outcome put in a class; prints the table of classes
# and fails when any outcome is not an allowed one.
#
#   scripts/mutate-check.sh [PAIRS [CONFIGS [SEED]]]    (default 2000 300 1)
#
# It builds what it runs in build/ and build-sanitize/. Allowed: exit 0 or
# the fatal report for the databases, with no file change but what a close
# writes; the bar menu, the version message or an "ABORT:-" line for
# confman, with the file untouched. J6_MUTATE_WORKERS (default 6) runs at once.
set -uo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
pairs=${1:-2000}
configs=${2:-300}
seed=${3:-1}
workers=${J6_MUTATE_WORKERS:-6}

"$top/scripts/ensure-deps.sh" || exit 1
cmake -S "$top" -B "$top/build" -G Ninja -DJ6_SANITIZE=OFF -DJ6_FUZZ=OFF >/dev/null &&
    cmake --build "$top/build" -j "$workers" --target mutate_check j6host dbaux confman >/dev/null ||
    exit 1
cmake -S "$top" -B "$top/build-sanitize" -G Ninja -DJ6_SANITIZE=ON -DJ6_BENCH=OFF >/dev/null &&
    cmake --build "$top/build-sanitize" -j "$workers" --target j6host dbaux >/dev/null || exit 1

exec "$top/build/test-bin/mutate_check" --pairs "$pairs" --configs "$configs" --seed "$seed" \
    --workers "$workers" \
    --j6host "$top/build/bin/j6host" --dbaux "$top/build/bin/dbaux" \
    --sanitized-j6host "$top/build-sanitize/bin/j6host" \
    --sanitized-dbaux "$top/build-sanitize/bin/dbaux" \
    --confman "$top/build/bin/confman"

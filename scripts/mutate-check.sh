#!/usr/bin/env bash
# The mutation runs: about 2,000 damaged data and index pairs through j6host
# and dbaux, plain and sanitized, and about 300 damaged j6.cfg files through
# confman in tmux, the same pairs through j6db check and j6db index, and about
# 300 damaged CSV and JSON files through j6db import, each outcome put in a
# class; prints the table of classes and fails when any outcome is not an
# allowed one.
#
#   scripts/mutate-check.sh [PAIRS [CONFIGS [SEED [IMPORTS]]]]  (default 2000 300 1 300)
#
# It builds what it runs in build/ and build-sanitize/. Allowed: exit 0 or
# the fatal report for the databases, with no file change but what a close
# writes; the bar menu, the version message or an "ABORT:-" line for
# confman, with the file untouched; exit 0, or 1 or 2 with a message, for
# j6db, with no input changed (index replaces only its index, whole, and only
# when it succeeds; import writes nothing when it fails, and a data file that
# j6db check finds sound when it succeeds). J6_MUTATE_WORKERS (default 6) runs at once.
set -uo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
pairs=${1:-2000}
configs=${2:-300}
seed=${3:-1}
imports=${4:-300}
workers=${J6_MUTATE_WORKERS:-6}

"$top/scripts/ensure-deps.sh" || exit 1
cmake -S "$top" -B "$top/build" -G Ninja -DJ6_SANITIZE=OFF -DJ6_FUZZ=OFF >/dev/null &&
    cmake --build "$top/build" -j "$workers" --target mutate_check j6host dbaux confman j6db >/dev/null ||
    exit 1
cmake -S "$top" -B "$top/build-sanitize" -G Ninja -DJ6_SANITIZE=ON -DJ6_BENCH=OFF >/dev/null &&
    cmake --build "$top/build-sanitize" -j "$workers" --target j6host dbaux j6db >/dev/null || exit 1

exec "$top/build/test-bin/mutate_check" --pairs "$pairs" --configs "$configs" --seed "$seed" \
    --imports "$imports" --workers "$workers" \
    --j6host "$top/build/bin/j6host" --dbaux "$top/build/bin/dbaux" \
    --sanitized-j6host "$top/build-sanitize/bin/j6host" \
    --sanitized-dbaux "$top/build-sanitize/bin/dbaux" \
    --confman "$top/build/bin/confman" \
    --j6db "$top/build/bin/j6db" --sanitized-j6db "$top/build-sanitize/bin/j6db"

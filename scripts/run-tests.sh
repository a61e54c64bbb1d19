#!/usr/bin/env bash
# Builds everything and runs every test twice: once in the plain build
# (build/, whose programs are the ones a user runs) and once in a build with
# the address and undefined-behaviour sanitizers (build-sanitize/).
set -uo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

"$top/scripts/ensure-deps.sh" || exit 1

jobs=$(nproc 2>/dev/null || echo 2)

build_and_test() {
    local dir=$1
    shift
    cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null || return 1
    cmake --build "$dir" || return 1
    (cd "$dir" && ctest --output-on-failure --timeout 600 -j "$jobs")
}

echo "== plain build (build/) =="
build_and_test "$top/build" -DJ6_SANITIZE=OFF
plain=$?
[ $plain -eq 0 ] || echo "== plain build: tests FAILED (status $plain) =="

echo "== sanitizer build (build-sanitize/) =="
build_and_test "$top/build-sanitize" -DJ6_SANITIZE=ON -DJ6_BENCH=OFF
sanitized=$?

[ $plain -eq 0 ] && [ $sanitized -eq 0 ]

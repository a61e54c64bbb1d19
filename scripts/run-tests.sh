#!/usr/bin/env bash
# Builds everything and runs every test in four builds, warnings being errors
# in each (J6_WERROR):
#   build/           the plain build, whose programs are the ones a user runs
#   build-release/   the same tests built as a user builds for installing (Release),
#                    where the optimiser finds warnings that the plain build does not
#   build-sanitize/  the same tests under the address and undefined-behaviour sanitizers
#   build-fuzz/      clang's coverage-guided fuzzers over every reader of outside bytes,
#                    a fixed number of inputs each, from a fixed seed
set -uo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

"$top/scripts/ensure-deps.sh" tests || exit 1

jobs=$(nproc 2>/dev/null || echo 2)
failed=()

# build_and_test NAME DIR CMAKE-ARGS...
build_and_test() {
    local name=$1 dir=$2
    shift 2
    echo "== $name build ($(basename "$dir")/) =="
    if cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null && cmake --build "$dir" &&
        (cd "$dir" && ctest --output-on-failure --timeout 600 -j "$jobs"); then
        return 0
    fi
    failed+=("$name")
    echo "== $name build: FAILED =="
}

# Every option is given, so that a build/ first configured by
# scripts/run-confman.sh (without tests) gets them all.
build_and_test plain "$top/build" -DJ6_WERROR=ON -DJ6_SANITIZE=OFF -DJ6_FUZZ=OFF -DJ6_TESTS=ON \
    -DJ6_BENCH=ON
build_and_test release "$top/build-release" -DCMAKE_BUILD_TYPE=Release -DJ6_WERROR=ON \
    -DJ6_SANITIZE=OFF -DJ6_FUZZ=OFF -DJ6_TESTS=ON -DJ6_BENCH=ON
build_and_test sanitizer "$top/build-sanitize" -DJ6_WERROR=ON -DJ6_SANITIZE=ON -DJ6_FUZZ=OFF \
    -DJ6_TESTS=ON -DJ6_BENCH=OFF
[ ${#failed[@]} -eq 0 ] || echo "== failed so far: ${failed[*]} =="
CXX=clang++ build_and_test fuzz "$top/build-fuzz" -DJ6_WERROR=ON -DJ6_FUZZ=ON -DJ6_TESTS=ON -DJ6_BENCH=OFF

[ ${#failed[@]} -eq 0 ]

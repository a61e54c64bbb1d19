#!/usr/bin/env bash
# Fails when a C++ source file of the project differs from what clang-format
# 14 makes of it with the committed .clang-format; names the files that do.
#
# Other versions of clang-format lay out the same code differently, so the
# check runs only with version 14 (clang-format-14, or a clang-format that
# is version 14; CLANG_FORMAT names another binary). Without it the check is
# skipped with a message and status 77, which ctest reports as skipped.
set -uo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top" || exit 1

is_14() {
    "$1" --version 2>/dev/null | grep -Eq 'clang-format version 14\.'
}

format=""
for candidate in ${CLANG_FORMAT:-} clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null 2>&1 && is_14 "$candidate"; then
        format=$candidate
        break
    fi
done
if [ -z "$format" ]; then
    echo "Format check skipped: clang-format 14 is not installed (the sources are laid out by"
    echo "version 14; other versions differ). Install clang-format-14 to run it."
    exit 77
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    mapfile -t files < <(find common confman dbaux host tools tests bench examples \
        -name '*.cpp' -o -name '*.h' 2>/dev/null | sort)
fi

bad=()
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    if ! "$format" --dry-run --Werror "$f" >/dev/null 2>&1; then
        bad+=("$f")
    fi
done

if [ ${#bad[@]} -ne 0 ]; then
    echo "Not formatted (run: $format -i FILE):"
    printf '  %s\n' "${bad[@]}"
    exit 1
fi
echo "${#files[@]} files formatted by $format"

#!/usr/bin/env bash
# Renders every manual page, man/*.1 (or the pages named), with all of
# groff's warnings, and fails when any page warns or lacks one of the
# sections that every page here has. Names the pages that fail.
set -uo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [ $# -gt 0 ]; then
    pages=("$@")
else
    pages=("$top"/man/*.1)
fi
sections=("NAME" "SYNOPSIS" "DESCRIPTION" "OPTIONS" "EXIT STATUS" "FILES" "EXAMPLES")

failed=0
for page in "${pages[@]}"; do
    if [ ! -f "$page" ]; then
        echo "$page: no such page"
        failed=1
        continue
    fi
    warnings=$(groff -man -ww -z -Tutf8 "$page" 2>&1)
    if [ -n "$warnings" ]; then
        echo "$page: groff warns:"
        echo "$warnings" | sed 's/^/  /'
        failed=1
    fi
    for section in "${sections[@]}"; do
        if ! grep -q "^\.SH \"\?$section\"\?\$" "$page"; then
            echo "$page: no $section section"
            failed=1
        fi
    done
done
[ $failed -eq 0 ] && echo "${#pages[@]} manual pages render without warnings"
exit $failed

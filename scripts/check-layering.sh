#!/usr/bin/env bash
# Lists the includes between the source folders and fails on a forbidden one:
#
#   common/                                  includes only common/
#   config_file/, dbase/, shell_link/        (the libraries) common/ and themselves
#   confman/, dbaux/, j6host/, j6cfg/, j6db/ (the programs) the libraries and themselves
#   confman/kit/                             (the window kit) common/ and itself: it knows
#                                            no configuration and nothing of the program
#   dbaux/ and shell_link/                   never each other: the two sides of the link
#                                            read the same bytes from headers of their own
#
# and a program includes only the headers that a library lists as what it
# offers, in its index header (config_file/config_file.h, dbase/dbase.h,
# shell_link/shell_link.h); the others are the library's machinery.
#
# Tests, benchmarks and examples may include anything. With -v every include
# between two folders is listed with its count; otherwise only the forbidden
# ones, each with the file and line.
set -uo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top" || exit 1

libraries="common config_file dbase shell_link"
programs="confman dbaux j6host j6cfg j6db"

# The folder a path belongs to for these rules: confman/kit apart from confman.
folder_of() {
    case "$1" in
    confman/kit/*) echo confman/kit ;;
    *) echo "${1%%/*}" ;;
    esac
}

is_in() { # WORD LIST...
    local word=$1
    shift
    for item in "$@"; do [ "$item" = "$word" ] && return 0; done
    return 1
}

# allowed FROM TO: whether a file of folder FROM may include one of folder TO.
allowed() {
    local from=$1 to=$2
    [ "$from" = "$to" ] && return 0
    case "$from" in
    common) return 1 ;;
    confman/kit) [ "$to" = common ] ;;
    dbaux) [ "$to" != shell_link ] && is_in "$to" $libraries ;;
    *)
        if is_in "$from" $libraries; then
            [ "$to" = common ]
        elif is_in "$to" $libraries; then
            return 0
        else
            [ "$from" = confman ] && [ "$to" = confman/kit ]
        fi
        ;;
    esac
}

# offered LIBRARY HEADER: whether the library's index header lists HEADER.
declare -A offers=()
for library in config_file dbase shell_link; do
    index="$library/$library.h"
    [ -f "$index" ] || continue
    offers["$index"]=1
    while IFS= read -r header; do offers["$header"]=1; done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$index")
done

verbose=0
[ "${1:-}" = "-v" ] && verbose=1

sources=()
for dir in $libraries $programs; do
    [ -d "$dir" ] || continue
    while IFS= read -r file; do sources+=("$file"); done < <(find "$dir" -name '*.cpp' -o -name '*.h' | sort)
done

declare -A edges=()
bad=0
for file in "${sources[@]}"; do
    from=$(folder_of "$file")
    while IFS=: read -r line target; do
        to=$(folder_of "$target")
        # An include of a file that is not one of ours (a system header) is no edge.
        is_in "${target%%/*}" $libraries $programs || continue
        [ "$from" = "$to" ] && continue
        edges["$from -> $to"]=$((${edges["$from -> $to"]:-0} + 1))
        if ! allowed "$from" "$to"; then
            echo "forbidden: $file:$line includes $target ($from may not include $to)"
            bad=1
        elif [ "$to" != common ] && ! is_in "$from" $libraries && [ -f "$to/$to.h" ] &&
            [ -z "${offers[$target]:-}" ]; then
            echo "forbidden: $file:$line includes $target, which $to/$to.h does not offer"
            bad=1
        fi
    done < <(grep -n '^#include "' "$file" | sed 's/^\([0-9]*\):#include "\([^"]*\)".*/\1:\2/')
done

if [ "$verbose" -eq 1 ]; then
    for edge in "${!edges[@]}"; do echo "$edge (${edges[$edge]})"; done | sort
fi
if [ "$bad" -ne 0 ]; then
    echo "Includes break the layering described in docs/conventions.md."
    exit 1
fi
echo "Layering: ${#edges[@]} kinds of include between folders, none forbidden."

#!/usr/bin/env bash
# Installs a build into a fresh prefix and checks what a user gets there:
#   scripts/check-install.sh BUILD_DIR PROGRAM...
# every PROGRAM in bin/, every manual page of man/ in share/man/man1/ and
# shown by man -l without a warning, the guides in share/doc/j6tools/, and
# the installed j6host driving the installed dbaux through the sample script.
set -uo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$1
shift

prefix=$(mktemp -d "${TMPDIR:-/tmp}/j6-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
failed=0
fail() {
    echo "$*"
    failed=1
}

if ! cmake --install "$build" --prefix "$prefix" >/dev/null; then
    echo "cmake --install failed"
    exit 1
fi

for program in "$@"; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
done

for source in "$top"/man/*.1; do
    name=$(basename "$source")
    page="$prefix/share/man/man1/$name"
    if [ ! -f "$page" ]; then
        fail "share/man/man1/$name is not installed"
        continue
    fi
    shown=$(MANWIDTH=80 man --warnings -E UTF-8 -l -P cat "$page" 2>"$prefix/man-warnings")
    [ -s "$prefix/man-warnings" ] && fail "man -l $name warns: $(cat "$prefix/man-warnings")"
    title=$(basename "$name" .1 | tr '[:lower:]' '[:upper:]')
    case "$shown" in
    "$title(1)"*) ;;
    *) fail "man -l $name does not show the page" ;;
    esac
done

docs="$prefix/share/doc/j6tools"
for doc in README.md docs/config-file.md docs/confman.md docs/default-screen.svg examples/STOCK.DBF examples/stock.j6; do
    [ -f "$docs/$doc" ] || fail "share/doc/j6tools/$doc is not installed"
done

# The installed j6host finds the installed dbaux beside itself, with nothing
# of the build on the PATH; the sample database is copied, as dbaux writes
# its end marks at close.
if [ -x "$prefix/bin/j6host" ] && [ -d "$docs/examples" ]; then
    cp -r "$docs/examples" "$prefix/try"
    if ! (cd "$prefix/try" && env PATH=/usr/bin:/bin "$prefix/bin/j6host" stock.j6 \
        >"$prefix/j6host-output" 2>&1); then
        fail "the installed j6host did not run the sample script: $(tail -3 "$prefix/j6host-output")"
    elif ! grep -q "dbaux ended with return code 0" "$prefix/j6host-output"; then
        fail "the installed j6host did not end the installed dbaux"
    fi
fi

[ $failed -eq 0 ] && echo "installed and checked in a fresh prefix: $*"
exit $failed

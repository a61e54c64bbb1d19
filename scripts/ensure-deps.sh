#!/usr/bin/env bash
# Makes sure the Debian packages that a use of the project needs are
# installed:
#
#   scripts/ensure-deps.sh confman   what building and running confman needs
#   scripts/ensure-deps.sh tests     what building everything and running every test needs
#   scripts/ensure-deps.sh           the same as tests
#
# As root it installs what is missing with apt-get, waiting up to ten
# minutes for another install that holds the package manager's lock;
# otherwise it prints the exact command to run and fails, so nothing
# half-built is left behind.
set -euo pipefail

# Configuring the project takes the libraries of every program (the JSON
# library of j6cfg among them); the tests add their frameworks and tools.
build_packages=(cmake ninja-build g++ libncurses-dev nlohmann-json3-dev libsqlite3-dev)
test_packages=(clang clang-format-14 libclang-rt-14-dev libgtest-dev libbenchmark-dev sqlite3
    tmux groff-base man-db chromium libpng-dev)

case "${1:-tests}" in
confman) packages=("${build_packages[@]}") ;;
tests) packages=("${build_packages[@]}" "${test_packages[@]}") ;;
*)
    echo "usage: $0 [confman|tests]" >&2
    exit 2
    ;;
esac

missing=()
for pkg in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$pkg")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are needed and not installed: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi

# Another install (an unattended upgrade, a second run of these scripts) may
# hold the package manager's lock: wait for it rather than fail at once.
lock_wait=600
apt_options=(-o "DPkg::Lock::Timeout=$lock_wait")
if fuser /var/lib/dpkg/lock-frontend /var/lib/apt/lists/lock >/dev/null 2>&1; then
    echo "Another program is installing packages; waiting up to $((lock_wait / 60)) minutes" \
        "for it to finish."
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! apt-get "${apt_options[@]}" update -qq </dev/null ||
    ! apt-get "${apt_options[@]}" install -y -qq "${missing[@]}" </dev/null; then
    echo "Could not install ${missing[*]}: apt-get failed (see its message above; after" \
        "$((lock_wait / 60)) minutes it gives up waiting for another install's lock)." >&2
    exit 1
fi

#!/usr/bin/env bash
# Installs the Debian packages a build needs, and only those that are missing.
# Usage: scripts/setup.sh play|test|package
set -euo pipefail

packages=(cmake g++ make)
# The Debian package: dpkg-shlibdeps (dpkg-dev), which needs file, computes
# its dependencies.
packaging=(dpkg-dev file)
case "${1:-play}" in
    test)
        packages+=(clang-format libgtest-dev libgmock-dev pkg-config libvterm-dev libbenchmark-dev util-linux)
        # The benchmarks draw the same screens through ncurses.
        packages+=(libncurses-dev ncurses-term)
        packages+=("${packaging[@]}" groff-base)
        ;;
    package) packages+=("${packaging[@]}") ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Mancano dei pacchetti Debian: ${missing[*]}" >&2
    echo "Installali con: sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian packages a build needs, and only those that are missing.
# Usage: scripts/setup.sh play|test|package
#
# The opening tune sounds through ALSA, whose headers (libasound2-dev) the
# build needs: the tests and the package require them; the game alone is built
# silent where they cannot be installed.
set -euo pipefail

# What a terminal can do is read from terminfo, through libtinfo (libncurses-dev).
packages=(cmake g++ make pkg-config libncurses-dev)
# The Debian package: dpkg-shlibdeps (dpkg-dev), which needs file, computes
# its dependencies.
packaging=(dpkg-dev file)
sound=(pkg-config libasound2-dev)
case "${1:-play}" in
    test)
        packages+=(clang-format libgtest-dev libgmock-dev libvterm-dev libbenchmark-dev util-linux)
        # The tests make an ISO-8859-1 locale with localedef, from these sources.
        packages+=(locales)
        # The benchmarks draw the same screens through ncurses.
        packages+=(ncurses-term)
        packages+=("${packaging[@]}" groff-base "${sound[@]}")
        sound=()
        ;;
    package)
        packages+=("${packaging[@]}" "${sound[@]}")
        sound=()
        ;;
esac

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}
missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
missingSound=()
for p in "${sound[@]}"; do
    installed "$p" || missingSound+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missingSound[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    if [ ${#missing[@]} -ne 0 ]; then
        echo "Mancano dei pacchetti Debian: ${missing[*]} ${missingSound[*]}" >&2
        echo "Installali con: sudo apt-get install -y ${missing[*]} ${missingSound[*]}" >&2
        exit 1
    fi
    echo "Senza ${missingSound[*]} la musica d'apertura resta muta." >&2
    echo "Per sentirla: sudo apt-get install -y ${missingSound[*]}" >&2
    exit 0
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
[ ${#missing[@]} -eq 0 ] || apt-get install -y -qq "${missing[@]}"
if [ ${#missingSound[@]} -ne 0 ]; then
    apt-get install -y -qq "${missingSound[@]}" ||
        echo "Non si installa ${missingSound[*]}: la musica d'apertura resta muta." >&2
fi

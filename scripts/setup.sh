#!/usr/bin/env bash
# Installs the Debian packages a build needs, and only those that are missing;
# for the page, also the npm packages exactly as package-lock.json has them.
# Usage: scripts/setup.sh play|test|package|web
#
# The opening tune sounds through ALSA, whose headers (libasound2-dev) the
# build needs: the tests and the package require them; the game alone is built
# silent where they cannot be installed. The page (web) needs emscripten, the
# font it carries and fonttools to take the glyphs from it; the tests also the
# browser that plays it.
#
# Packages come without those they only recommend: each one the build or the
# tests need is named here, so a set-up installs what is used and no more.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-play}

# What a terminal can do is read from terminfo, through libtinfo (libncurses-dev).
packages=(cmake g++ make pkg-config libncurses-dev)
# The Debian package: dpkg-shlibdeps (dpkg-dev), which needs file, computes
# its dependencies; rsvg-convert (librsvg2-bin) draws its PNG icons.
packaging=(dpkg-dev file librsvg2-bin)
# pkg-config, among the packages above, finds ALSA too.
sound=(libasound2-dev)
# Debian 12's Node.js is 18: package.json keeps the page test's playwright-core
# at 1.61, the last that runs on it.
page=(emscripten nodejs fonts-dejavu-core fonttools)
installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}
case "$mode" in
    test)
        packages+=(clang-format clang-tidy libgtest-dev libgmock-dev libvterm-dev libbenchmark-dev util-linux)
        # The style check takes its list of sources from git.
        packages+=(git)
        # The tests make an ISO-8859-1 locale with localedef, from these sources.
        packages+=(locales)
        # The benchmarks draw the same screens through ncurses.
        packages+=(ncurses-term)
        # The fuzzers: clang with its libFuzzer and sanitizer runtimes.
        packages+=(clang libclang-rt-14-dev)
        # The package test also runs Debian's package checker on it, and
        # validates its desktop entry and its AppStream metadata.
        packages+=("${packaging[@]}" groff-base lintian desktop-file-utils appstream "${sound[@]}")
        packages+=("${page[@]}" chromium)
        # Chromium's toolkit needs a session bus package, and Debian's first
        # choice brings systemd, which headless Chromium never uses; dbus-x11
        # meets the need alone. A machine with a session bus keeps its own.
        installed dbus-user-session || packages+=(dbus-x11)
        sound=()
        ;;
    package)
        packages+=("${packaging[@]}" "${sound[@]}")
        sound=()
        ;;
    web)
        packages+=("${page[@]}")
        sound=()
        ;;
esac
npm_needed=false
if [ "$mode" = web ] || [ "$mode" = test ]; then npm_needed=true; fi

missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
# Some machines have a Node.js that brings its own npm; the others take Debian's.
if $npm_needed && ! command -v npm >/dev/null; then
    missing+=(npm)
fi
missingSound=()
for p in "${sound[@]}"; do
    installed "$p" || missingSound+=("$p")
done

install_missing() {
    [ ${#missing[@]} -eq 0 ] && [ ${#missingSound[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        if [ ${#missing[@]} -ne 0 ]; then
            echo "Mancano dei pacchetti Debian: ${missing[*]} ${missingSound[*]}" >&2
            echo "Installali con: sudo apt-get install -y --no-install-recommends ${missing[*]} ${missingSound[*]}" >&2
            exit 1
        fi
        echo "Senza ${missingSound[*]} la musica d'apertura resta muta." >&2
        echo "Per sentirla: sudo apt-get install -y --no-install-recommends ${missingSound[*]}" >&2
        return 0
    fi
    export DEBIAN_FRONTEND=noninteractive
    # What apt says on its error output (debconf's warning on a machine
    # without apt-utils, among others) goes with the rest of its output, which
    # play.sh keeps in its log, so that the terminal shows only our own lines.
    apt-get update -qq 2>&1
    local install=(apt-get install -y -qq --no-install-recommends)
    [ ${#missing[@]} -eq 0 ] || "${install[@]}" "${missing[@]}" 2>&1
    if [ ${#missingSound[@]} -ne 0 ]; then
        "${install[@]}" "${missingSound[@]}" 2>&1 ||
            echo "Non si installa ${missingSound[*]}: la musica d'apertura resta muta." >&2
    fi
}
install_missing

# The npm packages, exactly as locked, whenever the lock is newer than them.
if $npm_needed; then
    lock="$here/node_modules/.package-lock.json"
    if [ ! -f "$lock" ] || [ "$here/package-lock.json" -nt "$lock" ]; then
        (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
    fi
fi

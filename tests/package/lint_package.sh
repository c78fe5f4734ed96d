#!/usr/bin/env bash
# Runs Debian's package checker on the package check_package.sh built, and
# fails on any error it reports; its warnings and notes are listed.
# Usage: lint_package.sh OUTPUT_DIRECTORY
set -euo pipefail
out=$1

command -v lintian >/dev/null ||
    { echo "package: lintian is not installed (scripts/setup.sh test installs it)" >&2; exit 1; }
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package: no package in $out" >&2; exit 1; }
lintian --fail-on error --pedantic --display-info "${debs[0]}"

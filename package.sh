#!/usr/bin/env bash
# Sets up, builds and packs the game as a Debian package in build-package/.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh" package
cd "$here"
cmake --preset package >/dev/null
cmake --build --preset package -j "$(nproc)" >/dev/null
if ! log=$(cd "$here/build-package" && cpack -G DEB 2>&1); then
    echo "$log" >&2
    exit 1
fi
# cpack's last line names the package it wrote.
sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$log"

#!/usr/bin/env bash
# Sets up, builds and starts the game in the current directory (the ranking
# files live here). The first time, while it sets up and builds, it says so in
# one line; the build's own output goes to build-play/play-build.log, named if
# the build fails. Later runs only check that the game is up to date.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
log=$here/build-play/play-build.log
[ -x "$here/build-play/poker" ] || echo "Preparo il gioco (la prima volta ci vuole un po')..."
# What setup says of a package it cannot install stays on the terminal.
mkdir -p "$here/build-play"
if ! "$here/scripts/setup.sh" play >"$log" ||
    ! (cd "$here" &&
        { [ -f build-play/CMakeCache.txt ] || cmake --preset play; } &&
        cmake --build --preset play -j "$(nproc)") >>"$log" 2>&1; then
    echo "La preparazione del gioco non e' riuscita; il resoconto: $log" >&2
    exit 1
fi
exec "$here/build-play/poker"

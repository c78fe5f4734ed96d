#!/usr/bin/env bash
# Sets up and builds the game's page: build-web/poker.html, one file that
# plays the game in a browser opened from disk, with nothing else needed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh" web
# Debian's emscripten runs its optimiser with Debian's acorn, which the node
# on PATH finds only here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S "$here" -B "$here/build-web" -DCMAKE_BUILD_TYPE=Release -DPOKER_WERROR=ON \
    -DPOKER_TESTS=OFF -DPOKER_BENCH=OFF >/dev/null
cmake --build "$here/build-web" -j "$(nproc)"
echo "La pagina: $here/build-web/poker.html"

#!/usr/bin/env bash
# Sets up and builds the game's page: build-web/poker.html, one file that
# plays the game in a browser opened from disk, with nothing else needed.
# The web preset builds with emscripten's toolchain, and gives its optimiser
# the node path where Debian keeps the acorn it needs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh" web
cd "$here"
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
echo "La pagina: $here/build-web/poker.html"

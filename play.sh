#!/usr/bin/env bash
# Sets up, builds and starts the game in the current directory (the ranking files live here).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh" play
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DPOKER_TESTS=OFF -DPOKER_BENCH=OFF >/dev/null
cmake --build "$here/build" -j "$(nproc)" --target poker >/dev/null
exec "$here/build/poker"

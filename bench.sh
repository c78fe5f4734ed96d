#!/usr/bin/env bash
# Sets up, builds optimised and runs the benchmarks: the bytes a whole game
# sends against ncurses drawing the same screens, the start-up against a
# minimal C program, the memory against the ncurses replay, the echo of a key
# in a field against a raw C echo, SIGTERM under a flood of keys, the optimal
# strategy's solve (also in the page's WebAssembly) and games, a slow
# phone's first turn in the page, the games of the computer's levels, the
# review after a game, and the time from the last name to the first throw
# with and without the options that need the strategy. Run by hand; the
# figures are never part of pass or fail.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh" test
(cd "$here" && cmake --preset release >/dev/null &&
    cmake --build --preset release -j "$(nproc)" >/dev/null)
"$here/build/screen_bytes"
echo
"$here/build/start_and_memory" "$@"
echo
"$here/build/key_echo"
echo
"$here/build/flood_signal"
echo
"$here/build/strategy_bench"
# The solve in the page's WebAssembly, where ./web.sh has built it.
if [ -f "$here/build-web/solve_timing.js" ]; then
    echo
    node "$here/bench/page_solve.mjs"
fi
# A slow phone's first turn in the page, where ./web.sh has built it.
if [ -f "$here/build-web/poker.html" ]; then
    echo
    node "$here/bench/page_long_tasks.mjs"
fi
echo
"$here/build/review_bench"
echo
"$here/build/levels_bench"
echo
"$here/build/first_throw"

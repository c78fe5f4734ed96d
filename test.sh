#!/usr/bin/env bash
# Sets up, builds and runs every test: once optimised with warnings as errors,
# once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh" test
jobs=$(nproc)

# The sources keep the configured style; a change that breaks it fails here.
git -C "$here" ls-files -z '*.cpp' '*.h' | (cd "$here" && xargs -0 clang-format --dry-run --Werror)

cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DPOKER_WERROR=ON
cmake --build "$here/build" -j "$jobs"
ctest --test-dir "$here/build" --output-on-failure -j "$jobs"

cmake -S "$here" -B "$here/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DPOKER_WERROR=ON \
      -DPOKER_SANITIZE=ON -DPOKER_BENCH=OFF
cmake --build "$here/build-sanitize" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$here/build-sanitize" --output-on-failure -j "$jobs"

# The page, once: built to WebAssembly and played in headless Chromium.
"$here/web.sh"
node --test "$here/tests/web/"

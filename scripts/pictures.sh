#!/usr/bin/env bash
# Draws the README's pictures of the screens again into docs/pictures: the real
# program on the scripted console with fixed keys and dice, its frames read by
# a terminal emulator. Look at the diff before committing them; the test
# command fails while the pictures there are not what the program draws.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" test
# The test command's optimised build (its release preset), so that neither
# undoes the other's setup.
cd "$here"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target screen_pictures >/dev/null
mkdir -p "$here/docs/pictures"
"$here/build/screen_pictures" "$here/docs/pictures"
git -C "$here" status --short -- docs/pictures

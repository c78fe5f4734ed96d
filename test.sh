#!/usr/bin/env bash
# Sets up, builds and runs every test: once optimised with warnings as errors,
# once under AddressSanitizer and UndefinedBehaviorSanitizer; then runs each
# fuzzer for a bounded time in a clang build of their own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/setup.sh" test
jobs=$(nproc)

# The sources keep the configured style; a change that breaks it fails here.
git -C "$here" ls-files -z '*.cpp' '*.h' | (cd "$here" && xargs -0 clang-format --dry-run --Werror)

# play.sh shares build/ with the tests and the benchmarks left out: put them back.
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DPOKER_WERROR=ON \
      -DPOKER_TESTS=ON -DPOKER_BENCH=ON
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

# The fuzzers, from the seeds in fuzz/corpus and what earlier runs here found;
# an input that breaks a property is kept in build-fuzz/found, to become a test.
fuzzers=(key_decoder field_editor ranking_file)
CXX=clang++ cmake -S "$here" -B "$here/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DPOKER_WERROR=ON -DPOKER_FUZZ=ON -DPOKER_TESTS=OFF -DPOKER_BENCH=OFF
cmake --build "$here/build-fuzz" -j "$jobs" --target "${fuzzers[@]/%/_fuzz}"
mkdir -p "$here/build-fuzz/found"
pids=()
for fuzzer in "${fuzzers[@]}"; do
    mkdir -p "$here/build-fuzz/corpus/$fuzzer"
    "$here/build-fuzz/${fuzzer}_fuzz" -max_total_time=20 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$here/build-fuzz/found/$fuzzer-" \
        "$here/build-fuzz/corpus/$fuzzer" "$here/fuzz/corpus/$fuzzer" \
        >"$here/build-fuzz/$fuzzer.log" 2>&1 &
    pids+=($!)
done
failed=0
for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
        echo "The fuzzer ${fuzzers[$i]} broke a property:" >&2
        tail -n 40 "$here/build-fuzz/${fuzzers[$i]}.log" >&2
        failed=1
    fi
done
exit "$failed"

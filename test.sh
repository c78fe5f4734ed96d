#!/usr/bin/env bash
# Sets up, builds and runs every test, each build a preset of CMakePresets.json:
# the tests optimised with warnings as errors by gcc (build/), under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/) and
# optimised by clang (build-clang/); clang-tidy over clang's compile database;
# the page in headless Chromium; and each fuzzer for a bounded time in a clang
# build of their own (build-fuzz/). Once all is built, what only waits runs
# side by side: the three test suites, the page, the fuzzers and clang-tidy.
# Every step runs, and the failed ones are named at the end.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"  # where cmake and ctest find the presets
"$here/scripts/setup.sh" test
jobs=$(nproc)

started=$SECONDS
step() { echo "==> $* (at $((SECONDS - started)) s)"; }
failed=()
check() {
    local what=$1
    shift
    "$@" || failed+=("$what")
}
# What runs beside the tests is stopped if this script is.
trap 'kill $(jobs -p) 2>/dev/null || true' EXIT

step "format"
# The sources keep the configured style; a change that breaks it fails here.
check "clang-format" bash -c "git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror"

for preset in release clang fuzz sanitize; do
    step "build: $preset"
    cmake --preset "$preset" --log-level=WARNING
    cmake --build --preset "$preset" -j "$jobs"
    if [ "$preset" = fuzz ]; then
        # clang-tidy over the product, the tests and the benchmarks as clang
        # builds them, then over the fuzzers: any finding of .clang-tidy's
        # checks fails. Niced, so that the tests' programs come first.
        root=$(sed 's/[][\\.*^$+?(){}|]/\\&/g' <<<"$here")
        (nice -n 10 run-clang-tidy -p build-clang -j "$jobs" -quiet \
            "^$root/(console|strategy|game|play|program|rankings|tests|bench)/" &&
            nice -n 10 run-clang-tidy -p build-fuzz -j "$jobs" -quiet "^$root/fuzz/") \
            >build-clang/clang-tidy.log 2>&1 &
        tidy=$!
    fi
done
step "build: page"
"$here/web.sh"

# The page, once, played in headless Chromium in real time.
node --test "$here/tests/web/" >build-web/page-tests.log 2>&1 &
page=$!

# The fuzzers, from the seeds in fuzz/corpus and what earlier runs here found;
# an input that breaks a property is kept in build-fuzz/found, to become a test.
fuzzers=(key_decoder field_editor ranking_file)
mkdir -p build-fuzz/found
fuzzing=()
for fuzzer in "${fuzzers[@]}"; do
    mkdir -p "build-fuzz/corpus/$fuzzer"
    "build-fuzz/${fuzzer}_fuzz" -max_total_time=20 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$here/build-fuzz/found/$fuzzer-" \
        "build-fuzz/corpus/$fuzzer" "fuzz/corpus/$fuzzer" >"build-fuzz/$fuzzer.log" 2>&1 &
    fuzzing+=($!)
done

# The three builds' tests side by side, and beside the page and the fuzzers:
# they spend most of their time waiting for real programs on
# pseudo-terminals, which wait for nothing of each other.
step "tests: gcc, sanitizers and clang; the page; the fuzzers"
declare -A suites=([release]=build [sanitize]=build-sanitize [clang]=build-clang)
declare -A testing=()
for suite in "${!suites[@]}"; do
    ctest --preset "$suite" -j "$jobs" >"${suites[$suite]}/ctest.log" 2>&1 &
    testing[$suite]=$!
done
for suite in release sanitize clang; do
    log=${suites[$suite]}/ctest.log
    if wait "${testing[$suite]}"; then
        echo "tests ($suite): $(grep -E 'tests passed' "$log") in $(grep -oE '[0-9.]+ sec' "$log" | tail -n 1)"
    else
        cat "$log" >&2
        failed+=("tests ($suite)")
    fi
done

for i in "${!fuzzing[@]}"; do
    if ! wait "${fuzzing[$i]}"; then
        echo "The fuzzer ${fuzzers[$i]} broke a property:" >&2
        tail -n 40 "build-fuzz/${fuzzers[$i]}.log" >&2
        failed+=("fuzzer ${fuzzers[$i]}")
    fi
done
step "the page, to its end"
if wait "$page"; then
    echo "page: $(grep -E '^# (pass|fail) ' build-web/page-tests.log | tr '\n' ' ')"
else
    cat build-web/page-tests.log >&2
    failed+=("page tests")
fi
step "clang-tidy, to its end"
if ! wait "$tidy"; then
    echo "clang-tidy found (all of it in build-clang/clang-tidy.log):" >&2
    sed 's/\x1b\[[0-9;]*m//g' build-clang/clang-tidy.log | grep -E -A3 '(error|warning):' >&2 || true
    failed+=("clang-tidy")
fi

if [ ${#failed[@]} -ne 0 ]; then
    printf 'Failed after %d s:' "$((SECONDS - started))" >&2
    printf ' [%s]' "${failed[@]}" >&2
    echo >&2
    exit 1
fi
echo "All passed in $((SECONDS - started)) s."

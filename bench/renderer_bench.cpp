// What drawing costs: a whole frame (first frame, after a resize or Ctrl+Z)
// and the few cells a key press usually changes.

#include <benchmark/benchmark.h>

#include "console/keys.h"
#include "console/renderer.h"
#include "support/busy_screen.h"

namespace {

void fullRepaint(benchmark::State& state, ColourMode mode) {
    const Screen screen = busyScreen();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string out = renderFrame(nullptr, screen, Capabilities{mode});
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void fewCells(benchmark::State& state, ColourMode mode) {
    const Screen before = busyScreen();
    Screen after = before;
    after.at(23, 40).glyph = '5';
    after.at(23, 41).glyph = '3';
    after.at(24, 10) = Cell{4, Attribute::make(14, 1, true)};
    after.cursorVisible = true;
    after.cursorRow = 23;
    after.cursorColumn = 42;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string out = renderFrame(&before, after, Capabilities{mode});
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void decodeKeys(benchmark::State& state) {
    const std::string typed = "Mario\r\x1b[D\x1b[1;5C\xc3\xa8\x1b[3~\t\x1b[Z";
    for (auto _ : state) {
        KeyDecoder decoder;
        benchmark::DoNotOptimize(decoder.feed(typed, 0));
    }
}

}  // namespace

BENCHMARK_CAPTURE(fullRepaint, sixteen, ColourMode::sixteen);
BENCHMARK_CAPTURE(fullRepaint, trueColour, ColourMode::trueColour);
BENCHMARK_CAPTURE(fewCells, sixteen, ColourMode::sixteen);
BENCHMARK_CAPTURE(fewCells, trueColour, ColourMode::trueColour);
BENCHMARK(decodeKeys);

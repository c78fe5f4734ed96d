// What drawing costs: a whole frame (first frame, after a resize or Ctrl+Z)
// and the few cells a key press usually changes.

#include <benchmark/benchmark.h>

#include "console/keys/keys.h"
#include "console/render/glyph_encoding.h"
#include "console/render/renderer.h"
#include "support/busy_screen.h"

using namespace poker;
using namespace poker::model;
using namespace poker::render;

namespace {

// A terminal with xterm's moves in the given colours.
Capabilities xterm(ColorMode mode) {
    Capabilities terminal(mode);
    terminal.moves = kXtermMoves;
    return terminal;
}

// An ISO-8859-1 terminal with xterm's line drawing, in 256 colours.
Capabilities latin1() {
    Capabilities terminal = xterm(ColorMode::indexed256);
    // The charset has to be set first, as the glyph table on the next line is made from it.
    terminal.charset = charsetNamed("ISO-8859-1");
    terminal.glyphs = GlyphEncoding::forCharset(terminal.charset, xtermLineDrawing());
    return terminal;
}

// Drawing in a window of the screen's size.
Renderer rendererFor(const Capabilities& terminal) {
    Renderer renderer(terminal);
    renderer.setWindow(kRows, kColumns);
    return renderer;
}

void fullRepaint(benchmark::State& state, const Capabilities& terminal) {
    const Screen screen = busyScreen();
    Renderer renderer = rendererFor(terminal);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Dropping what the renderer remembers makes each pass a first frame; otherwise later
        // passes would draw a screen already shown.
        renderer.forget();
        const std::string out = renderer.frame(screen);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void fewCells(benchmark::State& state, ColorMode mode) {
    const Screen before = busyScreen();
    Screen after = before;
    // Three cells differ, two of them neighbours on row 23 and one on row 24, and the cursor lands
    // at column 42, just past the second digit.
    after.at(23, 40).glyph = '5';
    after.at(23, 41).glyph = '3';
    after.at(24, 10) = Cell{4, Attribute::make(14, 1, true)};
    after.cursorVisible = true;
    after.cursorRow = 23;
    after.cursorColumn = 42;
    Renderer renderer = rendererFor(xterm(mode));
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Each pass has to start from `before` again, or from the second on there would be no
        // change left to draw. That preparation is a full repaint, so it is kept out of the
        // measured time.
        state.PauseTiming();
        renderer.forget();
        renderer.frame(before);
        state.ResumeTiming();
        const std::string out = renderer.frame(after);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void decodeKeys(benchmark::State& state) {
    // A mix of plain letters, Enter, Left, Ctrl+Right, a two-byte UTF-8 letter, Delete, Tab and
    // Shift+Tab, so both single bytes and escape sequences are decoded.
    const std::string typed = "Mario\r\x1b[D\x1b[1;5C\xc3\xa8\x1b[3~\t\x1b[Z";
    for (auto _ : state) {
        // A fresh decoder each pass carries no state over from the last one; making it is part of
        // the time.
        keys::KeyDecoder decoder;
        benchmark::DoNotOptimize(decoder.feed(typed, 0));
    }
}

}  // namespace

BENCHMARK_CAPTURE(fullRepaint, sixteen, xterm(ColorMode::sixteen));
BENCHMARK_CAPTURE(fullRepaint, indexed256, xterm(ColorMode::indexed256));
BENCHMARK_CAPTURE(fullRepaint, trueColor, xterm(ColorMode::trueColor));
BENCHMARK_CAPTURE(fullRepaint, latin1LineDrawing, latin1());
// Only the mode is passed here, since fewCells builds the xterm terminal itself, before its timed
// loop.
BENCHMARK_CAPTURE(fewCells, sixteen, ColorMode::sixteen);
BENCHMARK_CAPTURE(fewCells, trueColor, ColorMode::trueColor);
BENCHMARK(decodeKeys);

// The strategy's solve as the page's WebAssembly does it, in the pieces the
// program's waits work it out in: the whole solve's milliseconds and those
// of the longest piece, on the clock of the engine it runs in.

#include <emscripten.h>

#include <algorithm>
#include <cstdio>

#include "strategy/solver.h"

namespace {

// The program hands the waits eight sets of used categories at a time.
constexpr int kSetsPerPiece = 8;

}  // namespace

int main() {
    const double start = emscripten_get_now();
    poker::strategy::Strategy strategy;
    double longestPiece = 0;
    for (bool done = false; !done;) {
        const double before = emscripten_get_now();
        done = strategy.solveSome(kSetsPerPiece);
        longestPiece = std::max(longestPiece, emscripten_get_now() - before);
    }
    const double total = emscripten_get_now() - start;
    std::printf("{\"solveMs\": %.1f, \"longestPieceMs\": %.2f, \"expectedTotal\": %.7f}\n", total,
                longestPiece, strategy.expectedTotal());
    return 0;
}

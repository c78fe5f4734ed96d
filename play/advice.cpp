#include "play/advice.h"

#include <memory>

#include "game/tables.h"
#include "play/totals.h"

namespace poker {

namespace {

// About a third of a millisecond of work here, a little more in a page:
// small enough for the console to stop near the end of any wait.
constexpr int kSetsPerPiece = 8;

}  // namespace

void prepareStrategy(GameState& state, console::Console& console) {
    if (state.strategy) return;
    // Setting its tables up is a piece of its own, the first: nothing of it
    // is done before the opening shows. (The state outlives every wait.)
    console.setIdleWork([&state] {
        if (!state.strategy) {
            state.strategy = std::make_shared<strategy::Strategy>();
            return false;
        }
        return state.strategy->solveSome(kSetsPerPiece);
    });
}

const strategy::Strategy& readyStrategy(GameState& state, console::Console& console) {
    if (!state.strategy) state.strategy = std::make_shared<strategy::Strategy>();
    console.finishIdleWork();
    if (!state.strategy->solved()) state.strategy->solve();
    return *state.strategy;
}

strategy::Sheet sheetOf(const GameState& state, int player) {
    strategy::Sheet sheet;
    for (int c = 1; c <= kSheetCategories; ++c)
        if (state.scoreSheet[player][c] == usedMark) sheet.used |= strategy::categoryBit(c);
    sheet.upperPoints = upperPoints(state, player);
    return sheet;
}

}  // namespace poker

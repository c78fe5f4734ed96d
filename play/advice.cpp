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
    state.strategy = std::make_shared<strategy::Strategy>();
    console.setIdleWork([strategy = state.strategy] { return strategy->solveSome(kSetsPerPiece); });
}

const strategy::Strategy& readyStrategy(GameState& state) {
    if (!state.strategy) state.strategy = std::make_shared<strategy::Strategy>();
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

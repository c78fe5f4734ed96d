/*
 * Turns five dice into points through a count per face, and enters a score by printing it and
 * marking its category as used; the totals are not touched here.
 */
#include "play/scoring.h"

#include "game/colors.h"
#include "game/tables.h"
#include "play/score_sheet.h"
#include "strategy/points.h"

namespace poker {

using console::Color;

namespace {

constexpr Pen kScorePen{Color::brightWhite, Color::black};

}  // namespace

int scoreCategory(int category, const DiceSet& dice) {
    strategy::FaceCounts counts{};
    // The face itself is the index: 3 3 5 6 6 leaves 2 at index 3, 1 at 5 and 2 at 6.
    for (int face : dice) ++counts[static_cast<std::size_t>(face)];
    return strategy::points(category, counts);
}

void recordScore(GameState& state, console::Console& console, const Turn& turn, int points) {
    console.locate(categoryRow(turn.category), cellColumn(turn.player));
    setPen(console, kScorePen);
    console.printUsing(kScoreFormat, static_cast<float>(points));
    state.scoreSheet[turn.player][turn.category] = usedMark;
}

}  // namespace poker

#include "play/scoring.h"

#include "game/tables.h"
#include "play/score_sheet.h"
#include "strategy/points.h"

namespace poker {

using console::Color;

int scoreCategory(int category, const DiceSet& dice) {
    strategy::FaceCounts counts{};
    for (int face : dice) ++counts[static_cast<std::size_t>(face)];
    return strategy::points(category, counts);
}

void recordScore(GameState& state, console::Console& console, const Turn& turn, int points) {
    console.locate(categoryRow(turn.category), cellColumn(turn.player));
    // The background is the field editor's black, which it always leaves behind.
    console.setColor(Color::brightWhite);
    console.printUsing(kScoreFormat, static_cast<float>(points));
    state.scoreSheet[turn.player][turn.category] = usedMark;
}

}  // namespace poker

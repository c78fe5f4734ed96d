#pragma once
// What a throw earns in a category, and its entry on the score sheet.

#include "console/console.h"
#include "game/state.h"
#include "play/turn.h"

namespace poker {

// Points (0-50) of the five dice in category 1-13. Only how many dice show
// each face matters, never their order.
int scoreCategory(int category, const DiceSet& dice);

// Prints the points in the cell of the turn's player and category and closes
// the category for them.
void recordScore(GameState& state, console::Console& console, const Turn& turn, int points);

}  // namespace poker

#pragma once
// The optimal strategy at the table: worked out while the program waits,
// ready when a turn asks, and the sheets it is asked about.

#include "console/console.h"
#include "game/state.h"
#include "strategy/solver.h"

namespace poker {

// When an option needs the strategy: sets it up and has the console work it
// out, piece by piece, whenever the program waits (the opening's letters and
// tune, the credits, the start screen, the names).
void prepareStrategy(GameState& state, console::Console& console);

// The strategy, solved: what the waits left undone is done now, as the
// console does its idle work when it must (a page keeps drawing meanwhile).
const strategy::Strategy& readyStrategy(GameState& state, console::Console& console);

// Player p's sheet as the strategy counts it.
strategy::Sheet sheetOf(const GameState& state, int player);

}  // namespace poker

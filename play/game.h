#pragma once
// One whole game: players, score sheet, every turn, the end-of-game totals
// and the final Enter. The ranking update follows in the program's loop.

#include "console/console.h"
#include "game/state.h"

namespace poker {

void playGame(GameState& state, console::Console& console);

}  // namespace poker

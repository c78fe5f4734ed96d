#pragma once
// One whole game: players, score sheet, every turn, the end-of-game totals
// and the final Enter. The ranking update follows in the program's loop.

#include "console/console.h"
#include "game/state.h"

void playGame(GameState& state, Console& console);

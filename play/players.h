#pragma once
// The start of every game: how many play, and their names.

#include "console/console.h"
#include "game/state.h"

namespace poker {

// Asks for playerCount (1-6) and one name per player, written over the start
// screen, and leaves yellow on black set for the score sheet.
void enterPlayers(GameState& state, console::Console& console);

}  // namespace poker

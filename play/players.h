#pragma once
// The start of every game: how many play, and their names.

#include "console/console.h"
#include "game/state.h"

namespace poker {

// Asks for playerCount (1-6) and one name per player, written over the start
// screen.
void enterPlayers(GameState& state, console::Console& console);

}  // namespace poker

#pragma once
// The screen every game starts from: the title in its frame and the question
// whether to see the ranking first. It stands on the game layer, beside what
// it resets, so that whatever begins a game begins it the same way.

#include "console/console.h"
#include "game/state.h"

namespace poker {

enum class StartChoice { ranking, game };
// Draws the start screen, resets the per-game state and returns the choice;
// End never comes back from here.
StartChoice startScreen(GameState& state, console::Console& console);

}  // namespace poker

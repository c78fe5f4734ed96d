#pragma once
// One turn: who throws, the throws, and the category the throw goes into.

#include "console/console.h"
#include "game/state.h"

namespace poker {

// Once per game, after the score sheet: seeds the dice from the clock's
// seconds and proposes player 1.
void beginTurns(GameState& state, console::Console& console);

// From the choice of player to an accepted category: leaves currentPlayer,
// dice, throwsMade and chosenCategory for the scoring.
void playTurn(GameState& state, console::Console& console);

// One die, 1-6, each equally likely: floor(7 r) with the zeros drawn again.
int throwDie(console::Console& console);

// The five dice as pictures, yellow on blue, appearing left to right.
void showDice(GameState& state, console::Console& console);

// The label column shows what the player can still score in.
void showOpenCategories(GameState& state, console::Console& console, int player);

}  // namespace poker

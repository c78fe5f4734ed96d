#pragma once
// The running totals after every scoring, the end of a turn, and the end of
// the game with the upper-section bonus, the final totals and the winners.

#include "console/console.h"
#include "game/state.h"
#include "play/turn.h"

namespace poker {

// What the faces of the player's sheet earned so far: "MEDIA", the
// difference, counts against the par of each face scored.
int upperPoints(const GameState& state, int player);

// Brings "MEDIA" (faces only) and "PARZIALE" of the turn's player up to date
// with the points the turn scored.
void updateTotals(GameState& state, console::Console& console, const Turn& turn, int points);

// Clears the dice and answers, proposes the next player and counts the turn.
void endTurn(GameState& state, console::Console& console);

// Once every cell is scored, `lastTurn` having scored the last one: the
// bonus, "TOTALE", the winners highlighted, then waits for Enter.
void finishGame(GameState& state, console::Console& console, const Turn& lastTurn);

}  // namespace poker

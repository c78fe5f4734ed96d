#include "play/game.h"

#include "play/players.h"
#include "play/score_sheet.h"
#include "play/scoring.h"
#include "play/totals.h"
#include "play/turn.h"

namespace poker {

void playGame(GameState& state, console::Console& console) {
    enterPlayers(state, console);
    drawScoreSheet(state, console);
    beginTurns(state, console);

    // Each turn fills one free cell, so the count reaches 13 per player
    // exactly when the whole sheet is full.
    Turn turn;
    while (state.turnsPlayed < kSheetCategories * state.playerCount) {
        turn = playTurn(state, console);
        const int points = scoreCategory(turn.category, turn.dice);
        recordScore(state, console, turn, points);
        updateTotals(state, console, turn, points);
        endTurn(state, console);
    }
    finishGame(state, console, turn);
}

}  // namespace poker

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
    while (state.turnsPlayed < kCategories * state.playerCount) {
        playTurn(state, console);
        const int player = state.currentPlayer;
        const int category = state.chosenCategory;
        const int points = scoreCategory(category, state.dice);
        recordScore(state, console, player, category, points);
        updateTotals(state, console, player, category, points);
        endTurn(state, console);
    }
    finishGame(state, console, state.chosenCategory);
}

}  // namespace poker

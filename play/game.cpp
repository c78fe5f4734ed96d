#include "play/game.h"

#include <optional>

#include "play/advice.h"
#include "play/players.h"
#include "play/review.h"
#include "play/review_screen.h"
#include "play/score_sheet.h"
#include "play/scoring.h"
#include "play/take_back.h"
#include "play/totals.h"
#include "play/turn.h"
#include "play/turn_record.h"

namespace poker {

void playGame(GameState& state, console::Console& console) {
    enterPlayers(state, console);
    drawScoreSheet(state, console);
    beginTurns(state, console);

    // Each turn fills one free cell, so the count reaches 13 per player
    // exactly when the whole sheet is full.
    Turn turn;
    GameRecord record;
    // The last scoring while Esc may still take it back: until the next turn's
    // first field has had a key, and never twice for one turn.
    std::optional<ScoringUndo> undo;
    while (state.turnsPlayed < kSheetCategories * state.playerCount) {
        std::optional<Turn> played = playTurn(state, console, {}, undo.has_value());
        const bool again = !played;
        if (again) {
            undo->restore(state, console);
            if (state.options.review) record.pop_back();
            played = replayCategory(state, console, undo->turn());
        }
        turn = *played;
        undo.reset();
        if (!again && mayTakeBack(state, turn)) undo.emplace(state, console, turn);
        const int points = scoreCategory(turn.category, turn.dice);
        recordScore(state, console, turn, points);
        // Kept at the scoring, so that a scoring taken back takes its record too.
        if (state.options.review) record.push_back(turn.record);
        updateTotals(state, console, turn, points);
        endTurn(state, console);
    }
    finishGame(state, console, turn);
    if (state.options.review)
        showReview(state, console,
                   reviewGame(record, state.playerCount, readyStrategy(state, console)));
}

}  // namespace poker

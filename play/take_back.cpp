#include "play/take_back.h"

#include <string>

#include "play/score_sheet.h"

namespace poker {

using console::Color;

namespace {

// The dice pictures end here; endTurn blanks the rows up to it.
constexpr int kLastDiceColumn = 77;

}  // namespace

bool mayTakeBack(const GameState& state, const Turn& turn) {
    return state.options.undo && !state.playedByProgram[turn.player];
}

ScoringUndo::ScoringUndo(const GameState& state, const console::Console& console, const Turn& turn)
    : turn_(turn),
      scoreSheet_(state.scoreSheet),
      partialTotal_(state.partialTotal),
      upperDifference_(state.upperDifference),
      currentPlayer_(state.currentPlayer),
      turnsPlayed_(state.turnsPlayed) {
    const auto keep = [&](int row, int column, int length) {
        Cells run{row, column, {}};
        for (int col = column; col < column + length; ++col)
            run.cells.push_back(console.screen().at(row, col));
        screen_.push_back(std::move(run));
    };
    // The score cell, "MEDIA" and "PARZIALE" are all in the player's column;
    // the next turn redraws the label column for whoever throws.
    for (int row = kPartialRow; row <= categoryRow(kSheetCategories); ++row) {
        keep(row, 1, kPlayerColumns);
        keep(row, cellColumn(turn.player), 3);
    }
    // The answers of the turn, the next one's proposal and the dice.
    for (int row = kDiceAnswerRow; row <= kPlayerAnswerRow; ++row)
        keep(row, kAnswerColumn, kLastDiceColumn - kAnswerColumn + 1);
}

void ScoringUndo::restore(GameState& state, console::Console& console) const {
    state.scoreSheet = scoreSheet_;
    state.partialTotal = partialTotal_;
    state.upperDifference = upperDifference_;
    state.currentPlayer = currentPlayer_;
    state.turnsPlayed = turnsPlayed_;

    console.setCursorVisible(false);
    for (const Cells& run : screen_) {
        console.locate(run.row, run.column);
        for (const model::Cell& cell : run.cells) {
            const model::Attribute a = cell.attribute;
            const auto foreground = static_cast<Color>(a.foreground());
            console.setColor(a.blink() ? console::blinking(foreground) : foreground,
                             static_cast<Color>(a.background()));
            console.print(std::string(1, static_cast<char>(cell.glyph)));
        }
    }
}

}  // namespace poker

#pragma once
// Taking back the last scoring, with --undo: what a scoring changes, kept as
// it stood just before, and put back when Esc asks.

#include <vector>

#include "console/console.h"
#include "game/state.h"
#include "play/turn.h"

namespace poker {

// Whether Esc may take back the scoring of this turn: a person's, with the
// option. The program's player never mistypes.
bool mayTakeBack(const GameState& state, const Turn& turn);

// Everything the scoring of a turn and the opening of the next change, as it
// stood when the turn's category was accepted: the sheet and the totals, who
// is proposed and how many turns were played, and the cells of the screen
// they draw on (the label column, the player's column, the answers and the
// dice). Put back, the game is where it was before the Enter that scored.
class ScoringUndo {
  public:
    // Taken once the turn's category is accepted, before it is scored.
    ScoringUndo(const GameState& state, const console::Console& console, const Turn& turn);

    // The turn that was scored, as it was scored.
    const Turn& turn() const { return turn_; }
    // The state and the screen as they stood; the next turn's throw, if it
    // came, is gone with its dice.
    void restore(GameState& state, console::Console& console) const;

  private:
    // A run of cells of one row, as they were.
    struct Cells {
        int row;
        int column;
        std::vector<model::Cell> cells;
    };

    Turn turn_;
    ScoreSheet scoreSheet_;
    OneBased<int, kMaxPlayers> partialTotal_;
    OneBased<int, kMaxPlayers> upperDifference_;
    int currentPlayer_;
    int turnsPlayed_;
    std::vector<Cells> screen_;
};

}  // namespace poker

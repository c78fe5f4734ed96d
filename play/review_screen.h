#pragma once
// The review of the game just played, after the end-of-game pause and
// before the ranking: a first page with each player's figures in a column
// and the chart of their expectations turn by turn, a second with the
// decisions that cost each player most. Enter goes on from each.

#include <string>
#include <vector>

#include "console/console.h"
#include "game/state.h"
#include "play/review.h"

namespace poker {

// A decision in a player's words: "Turno 7: 3 3 5 6 6, rilanciati 1 2 5;
// meglio rilanciare 3: -4.2".
std::string decisionText(const Decision& decision);

void showReview(const GameState& state, console::Console& console,
                const std::vector<PlayerReview>& reviews);

}  // namespace poker

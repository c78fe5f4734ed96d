#pragma once
// The ten best in a framed table. Showing it also brings it together with the
// ranking file, which other runs may share, and writes it; only Enter leaves it.

#include "console/console.h"
#include "game/state.h"
#include "rankings/ranking_file.h"

namespace poker {

// Entries of the latest game stand out in yellow; the others are light cyan.
inline constexpr console::Color kEntryColor = console::Color::lightCyan;
inline constexpr console::Color kNewEntryColor = console::Color::yellow;

// Draws the table, saves it (drawn again first when the file held another
// run's newer table), waits for Enter and clears the screen. After a game
// (`afterGame`) whose totals did not all go into the file, a line beside the
// Enter prompt says why.
void showRankingScreen(GameState& state, RankingFile& file, console::Console& console,
                       bool afterGame = false);

}  // namespace poker

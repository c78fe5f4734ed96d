#pragma once
// The ten best in a framed table. Showing it also brings it together with the
// ranking file, which other runs may share, and writes it; only Enter leaves it.

#include "console/console.h"
#include "game/state.h"

namespace poker {

// Entries of the latest game stand out in this colour; the others are light cyan.
inline constexpr int kEntryColour = 11;
inline constexpr int kNewEntryColour = 14;

// Draws the table, saves it (drawn again first when the file held another
// run's newer table), waits for Enter and clears the screen.
void showRankingScreen(GameState& state, console::Console& console);

}  // namespace poker

#pragma once
// The spine of the program: the opening, the credits with the choice of
// ranking, then the start screen before every game, one loop until the end.

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/program_exit.h"
#include "game/start_screen.h"
#include "game/state.h"
#include "rankings/ranking_file.h"

namespace poker {

inline const std::string kOpeningTune = "T180 o2 P2 P8 L8 GGG L2 E-P24 P8 L8 FFF L2 D";

void openingScreen(console::Console& console);
void creditsScreen(GameState& state, RankingFile& rankingFile, console::Console& console);

// Runs the whole program and returns how it ended, once the ranking file is
// closed and, for the orderly end, the screen is cleared. The ranking file is
// chosen in rankingFile.directory, and held in `rankingFile` meanwhile. A failure of the
// platform underneath comes back as a fatal internalError.
console::ProgramExit runProgram(GameState& state, RankingFile& rankingFile,
                                console::Console& console);

// The fatal end for a failure the game has no words of its own for. Its
// report is in English, as the program's internals are: the player's Italian
// is kept for the game's own texts.
console::ProgramExit internalError(std::string_view what);

}  // namespace poker

#pragma once
// The game's own screens as the real program shows them on a pseudo-terminal:
// the keys of a whole game, and where its totals and rankings stand.

#include <string>
#include <vector>

#include "support/emulator.h"
#include "support/program_run.h"

namespace poker {

// The text of a row's cells as bytes, for cells that hold only ASCII.
std::string asciiText(const Emulator& e, int row, int column, int length);

// From the opening to the credits question, for several runs at once: each
// arrow ends one of the opening's pauses and is passed over by the question.
// False if the question did not come to all of them.
bool skipOpenings(const std::vector<PtyRun*>& runs);

// Whether the start screen asks its question.
bool showsStartScreen(const Emulator& e);

// The keys of a whole game of one player, from the credits answer `ranking`
// ('1' or '2') to the end-of-game prompt: every first throw is kept and the
// categories are scored 1 to 13 in order.
std::string oneGameKeys(char ranking, const std::string& name);

// The end-of-game prompt, and the total the game ended with.
bool showsEndOfGame(const Emulator& e);
int finalTotal(const Emulator& e);

// The ranking screen with its prompt, and an entry as the record the file
// holds for it (10 bytes of name, 3 of score; zero bytes show as blanks).
bool showsRanking(const Emulator& e);
std::string shownRecord(const Emulator& e, int rank);

}  // namespace poker

#pragma once
// The chosen ranking file: ten records of 13 bytes (a name of 10, a score of
// 3), no header. It is opened once when the players choose it, stays open for
// the whole run, is rewritten in place every time the ranking is shown, and is
// closed on the way out. Any failure ends the program through fatalError.

#include "console/console.h"
#include "game/state.h"

inline constexpr int kNameBytes = 10;
inline constexpr int kScoreBytes = 3;
inline constexpr int kRecordBytes = kNameBytes + kScoreBytes;

// Opens (creating it empty if missing) state.rankingDirectory /
// state.rankingFileName and reads ranks 1-10 from records 1-10; bytes past the
// end of the file read as zero bytes. Markers are left as they are.
void loadRanking(GameState& state, Console& console);

// Writes ranks 1-10 as records 1-10 in place, one record at a time in rank
// order, so a failure leaves the records before it new and the rest as they were.
void saveRanking(GameState& state, Console& console);

// Closes the file without writing anything; harmless when it is not open.
void closeRanking(GameState& state);

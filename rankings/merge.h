#pragma once
// Places the final totals of the game just played into the ten best: into
// this run's table, and into the table another run saved meanwhile.

#include "game/state.h"
#include "rankings/ranking_file.h"

namespace poker {

inline const std::string kNewEntryMarker = "\x04";  // the diamond

// Empties every marker of `ranking`, then, for each player of `game` in turn,
// puts the total above the first entry that scores strictly less: older
// entries win ties, equal totals of one game stand in player order. New
// entries get the marker. Totals that do not enter the ranking (the
// program's players, a game with hints) are passed over.
void mergeTotals(RankingTable& ranking, const GameState& game);

// Merges the game just played into the run's table; the next save puts the
// same totals into whatever the file holds by then, once.
void mergeIntoRanking(GameState& state, RankingFile& file);

// The table a save writes when it finds that another run saved `saved` since
// this run last read or wrote the file: the other run's entries stay, and the
// game just played joins them if no save has written it yet
// (`totalsPending`). Otherwise the table is kept as saved, and the entries
// marked in `ours` are marked again where it holds them.
RankingTable mergeIntoSaved(RankingTable saved, const RankingTable& ours, const GameState& game,
                            bool totalsPending);

}  // namespace poker

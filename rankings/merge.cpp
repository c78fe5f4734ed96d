/*
 * Inserts a finished game's totals into the ranking in memory, and flags them so that a save can
 * repeat the merge on a newer table.
 */
#include "rankings/merge.h"

#include "console/model/numbers.h"

namespace poker {

void mergeTotals(RankingTable& ranking, const GameState& game) {
    for (RankingEntry& entry : ranking) entry.marker.clear();

    for (int player = 1; player <= game.playerCount; ++player) {
        if (!entersRanking(game, player)) continue;
        const auto total = static_cast<float>(game.partialTotal[player]);
        // Against scores 250, 210 and 180, a total of 210 stops at rank 3, below its equal.
        int rank = 1;
        while (rank <= kRanks && !(model::valueOf(ranking[rank].scoreText) < total)) ++rank;
        if (rank > kRanks) continue;
        // Bottom first, so each entry moves before the one above overwrites it;
        // the tenth falls off.
        for (int from = kRanks - 1; from >= rank; --from) ranking[from + 1] = ranking[from];
        // Padding, then keeping the last three characters, right-aligns the score: 95 becomes "
        // 95".
        std::string scoreText = "   ";
        scoreText += model::numberText(total);
        ranking[rank] = {game.playerNames[player], scoreText.substr(scoreText.size() - 3),
                         kNewEntryMarker};
    }
}

void mergeIntoRanking(GameState& state) {
    mergeTotals(state.ranking, state);
    // Stays set until a save succeeds.
    state.rankingTotalsPending = true;
}

}  // namespace poker

#include "rankings/merge.h"

#include "console/numbers.h"

void mergeIntoRanking(GameState& state) {
    RankingTable& ranking = state.ranking;
    for (RankingEntry& entry : ranking) entry.marker.clear();

    for (int player = 1; player <= state.playerCount; ++player) {
        const auto total = static_cast<float>(state.partialTotal[player]);
        int rank = 1;
        while (rank <= kRanks && !(valueOf(ranking[rank].scoreText) < total)) ++rank;
        if (rank > kRanks) continue;
        // Bottom first, so each entry moves before the one above overwrites it;
        // the tenth falls off.
        for (int from = kRanks - 1; from >= rank; --from) ranking[from + 1] = ranking[from];
        std::string scoreText = "   ";
        scoreText += numberText(total);
        ranking[rank] = {state.playerNames[player], scoreText.substr(scoreText.size() - 3),
                         kNewEntryMarker};
    }
}

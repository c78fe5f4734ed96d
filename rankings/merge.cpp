#include "rankings/merge.h"

#include "console/model/numbers.h"
#include "rankings/records.h"

namespace poker {

namespace {

// Entries carry no identity in the file, so the entries of this run's last
// game are found again in another run's table by their records.
void carryMarkers(const RankingTable& from, RankingTable& to) {
    for (const RankingEntry& marked : from) {
        if (marked.marker.empty()) continue;
        const std::string record = recordOf(marked);
        for (RankingEntry& entry : to) {
            if (entry.marker.empty() && recordOf(entry) == record) {
                entry.marker = marked.marker;
                break;
            }
        }
    }
}

}  // namespace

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

void mergeIntoRanking(GameState& state, RankingFile& file) {
    mergeTotals(state.ranking, state);
    file.totalsPending = true;
}

RankingTable mergeIntoSaved(RankingTable saved, const RankingTable& ours, const GameState& game,
                            bool totalsPending) {
    if (totalsPending)
        mergeTotals(saved, game);
    else
        carryMarkers(ours, saved);
    return saved;
}

}  // namespace poker

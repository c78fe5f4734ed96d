#pragma once
// How a ranking is kept on disk: ten records of 13 bytes (a name of 10, a
// score of 3), one for each rank in order, no header.

#include <string>
#include <string_view>

#include "game/state.h"

namespace poker {

inline constexpr int kNameBytes = 10;
inline constexpr int kScoreBytes = 3;
inline constexpr int kRecordBytes = kNameBytes + kScoreBytes;
inline constexpr int kTableBytes = kRecordBytes * kRanks;

// The 13 bytes that hold an entry: each field from its start, blanks after
// it, cut at its width. The marker is never stored.
std::string recordOf(const RankingEntry& entry);

// The 130 bytes that hold a table, and the table that 130 bytes hold (bytes
// past the end of `records` read as zero bytes; markers come out empty).
std::string recordsOf(const RankingTable& ranking);
RankingTable tableOf(std::string_view records);

}  // namespace poker

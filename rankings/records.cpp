/*
 * Turns ranking entries into fixed-width bytes and back, keeping a field's padding in the decoded
 * text so that encoding a full table again gives the same bytes.
 */
#include "rankings/records.h"

namespace poker {

namespace {

// The text in a field of `width` bytes: from its start, blanks after it, cut at the width.
void putField(std::string& record, std::size_t at, std::size_t width, const std::string& text) {
    for (std::size_t i = 0; i < width; ++i) record[at + i] = i < text.size() ? text[i] : ' ';
}

}  // namespace

std::string recordOf(const RankingEntry& entry) {
    std::string record(kRecordBytes, ' ');
    putField(record, 0, kNameBytes, entry.entryName);
    putField(record, kNameBytes, kScoreBytes, entry.scoreText);
    return record;
}

std::string recordsOf(const RankingTable& ranking) {
    std::string bytes;
    bytes.reserve(kTableBytes);
    for (const RankingEntry& entry : ranking) bytes += recordOf(entry);
    return bytes;
}

RankingTable tableOf(std::string_view records) {
    std::string bytes(records.substr(0, kTableBytes));
    // Short or empty input is filled out here, so the substr calls below cannot start past the end
    // and throw.
    bytes.resize(kTableBytes, '\0');
    RankingTable ranking;
    for (int rank = 1; rank <= kRanks; ++rank) {
        // Ranks start at 1 but offsets at 0: rank 3 begins at byte 26 and its score at byte 36.
        const std::size_t at = static_cast<std::size_t>(kRecordBytes) * (rank - 1);
        ranking[rank].entryName = bytes.substr(at, kNameBytes);
        ranking[rank].scoreText = bytes.substr(at + kNameBytes, kScoreBytes);
    }
    return ranking;
}

}  // namespace poker

// The ranking file's load, merge and save on random bytes. The input is one
// byte of choices (how many play, whether the old table is first put in
// order, whether another run saves between our load and our save), two bytes
// of total for each player, 130 bytes that the other run saves, and the
// rest: the file as it was.
//
// Checked: the table loads as its records; a merge keeps ten entries, the
// old ones in their order, a table in order stays in order, and every
// player's total is placed at most once; the save writes exactly the merge
// of this game into whatever the file held by then, and not a byte after the
// 130th; a look afterwards changes nothing; the file loads again as saved.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/console.h"
#include "console/model/numbers.h"
#include "game/state.h"
#include "rankings/merge.h"
#include "rankings/ranking_file.h"
#include "rankings/records.h"
#include "support/files.h"
#include "support/scripted_backend.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;

namespace {

namespace fs = std::filesystem;

void require(bool holds) {
    if (!holds) std::abort();
}

// One directory for the whole run, in memory where there is such a place,
// since every save syncs.
const fs::path& directory() {
    static const fs::path made = [] {
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "poker-fuzz-XXXXXX").string();
        require(mkdtemp(pattern.data()) != nullptr);
        return fs::path(pattern);
    }();
    return made;
}

float scoreOf(const RankingEntry& entry) {
    return valueOf(entry.scoreText);
}

bool inOrder(const RankingTable& table) {
    for (int rank = 2; rank <= kRanks; ++rank)
        if (scoreOf(table[rank]) > scoreOf(table[rank - 1])) return false;
    return true;
}

std::string padded(std::string bytes) {
    bytes.resize(std::max<std::size_t>(bytes.size(), kTableBytes), '\0');
    return bytes;
}

void checkMerge(const RankingTable& before, const RankingTable& after, const GameState& game) {
    // The entries without the marker are the old ones, in their old order.
    std::size_t next = 1;
    int marked = 0;
    for (int rank = 1; rank <= kRanks; ++rank) {
        if (!after[rank].marker.empty()) {
            ++marked;
            continue;
        }
        while (next <= kRanks &&
               !(before[static_cast<int>(next)].entryName == after[rank].entryName &&
                 before[static_cast<int>(next)].scoreText == after[rank].scoreText))
            ++next;
        require(next <= kRanks);
        ++next;
    }
    require(marked <= game.playerCount);
    if (inOrder(before)) require(inOrder(after));
    // Each placed entry is one player's, once.
    bool placed[kMaxPlayers + 1] = {};
    for (const RankingEntry& entry : after) {
        if (entry.marker.empty()) continue;
        int player = 1;
        while (player <= game.playerCount &&
               (placed[player] || entry.entryName != game.playerNames[player] ||
                valueOf(entry.scoreText) != static_cast<float>(game.partialTotal[player])))
            ++player;
        require(player <= game.playerCount);
        placed[player] = true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    const auto take = [&](std::size_t count) {
        std::string out = input.substr(std::min(at, input.size()), count);
        at += count;
        out.resize(count, '\0');
        return out;
    };
    const auto choices = static_cast<unsigned char>(take(1)[0]);
    GameState game;
    game.playerCount = 1 + choices % kMaxPlayers;
    for (int player = 1; player <= game.playerCount; ++player) {
        const std::string total = take(2);
        game.playerNames[player] = "GIOCATORE" + std::to_string(player);
        game.partialTotal[player] =
            (static_cast<unsigned char>(total[0]) * 256 + static_cast<unsigned char>(total[1])) %
            381;
    }
    const bool ordered = choices & 0x40;
    const bool otherSaves = choices & 0x80;
    const std::string other = take(kTableBytes);
    std::string old = at < input.size() ? input.substr(at) : "";
    if (ordered) {
        RankingTable table = tableOf(old);
        std::stable_sort(table.begin(), table.end(),
                         [](const auto& a, const auto& b) { return scoreOf(a) > scoreOf(b); });
        old = recordsOf(table) + (old.size() > kTableBytes ? old.substr(kTableBytes) : "");
    }
    const fs::path file = directory() / "SCHIAPPE.YAT";
    writeBytes(file, old);

    ScriptedBackend backend;
    Console console(backend);
    GameState state;
    RankingFile rankingFile{.directory = directory(), .name = "SCHIAPPE.YAT"};
    loadRanking(state, rankingFile, console);
    require(recordsOf(state.ranking) == padded(old).substr(0, kTableBytes));

    const RankingTable loaded = state.ranking;
    state.playerCount = game.playerCount;
    state.playerNames = game.playerNames;
    state.partialTotal = game.partialTotal;
    mergeIntoRanking(state, rankingFile);
    checkMerge(loaded, state.ranking, game);

    if (otherSaves) {
        const int fd = ::open(file.c_str(), O_WRONLY);
        require(fd >= 0 && ::pwrite(fd, other.data(), other.size(), 0) == kTableBytes);
        ::close(fd);
    }
    const std::string onDisk = padded(readBytes(file));
    saveRanking(state, rankingFile, console);
    RankingTable expected = tableOf(onDisk);
    const RankingTable beforeSave = expected;
    mergeTotals(expected, game);
    checkMerge(beforeSave, expected, game);
    const std::string saved = readBytes(file);
    require(saved == recordsOf(expected) + onDisk.substr(kTableBytes));
    require(recordsOf(state.ranking) == recordsOf(expected));

    // A look without a game writes the same bytes again.
    saveRanking(state, rankingFile, console);
    require(readBytes(file) == saved);

    GameState again;
    RankingFile sameFile{.directory = directory(), .name = "SCHIAPPE.YAT"};
    loadRanking(again, sameFile, console);
    require(recordsOf(again.ranking) == saved.substr(0, kTableBytes));
    return 0;
}

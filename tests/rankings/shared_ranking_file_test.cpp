// The real program, many runs of it on pseudo-terminals, over one ranking
// file: what players sharing a game directory live, and what an unlucky or
// hostile one may put in the file's place.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "rankings/locked_table.h"
#include "rankings/merge.h"
#include "rankings/ranking_file.h"
#include "support/files.h"
#include "support/game_on_pty.h"
#include "support/ranking_records.h"
#include "support/reachable_place.h"
#include "support/temporary_directory.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

int scoreOf(const std::string& record) {
    const std::string field = record.substr(kNameBytes, kScoreBytes);
    return field.find_first_not_of(' ') == std::string::npos ? 0 : std::stoi(field);
}

// Ten entries of older runs, then bytes that are none of ours.
struct OldTable {
    std::vector<std::pair<std::string, int>> entries;
    std::string tail = "e poi altro";
    std::string bytes() const {
        std::string out;
        for (const auto& [name, score] : entries) out += rankingRecord(name, score);
        return out + tail;
    }
};

// A table that the games of these tests share the places of: a game scoring
// categories 1 to 13 in order ends with some 30 to 70 points.
const OldTable kOldTable{{{"ANNA", 90},
                          {"BEPPE", 70},
                          {"CARLA", 60},
                          {"DINO", 55},
                          {"ELENA", 50},
                          {"FRANCO", 45},
                          {"GIULIA", 40},
                          {"ITALO", 35},
                          {"LUCA", 30},
                          {"MARIA", 25}}};

// The file's table as the ranking screen shows it: zero bytes are blanks.
std::string asShown(std::string records) {
    std::replace(records.begin(), records.end(), '\0', ' ');
    return records;
}

std::string shownTable(const Emulator& e) {
    std::string out;
    for (int rank = 1; rank <= kRanks; ++rank) out += shownRecord(e, rank);
    return out;
}

// The table that `total` under `name` makes of `records` by the merge rule.
std::string mergedRecords(const std::string& records, const std::string& name, int total) {
    GameState game;
    game.playerCount = 1;
    game.playerNames[1] = name;
    game.partialTotal[1] = total;
    RankingTable table = tableOf(records);
    mergeTotals(table, game);
    return recordsOf(table);
}

const char kEndKey[] = "\x1b[F";

// Plays a whole game in each run at once, up to the end-of-game prompt, and
// returns the totals.
std::vector<int> playUpToTheEnd(const std::vector<PtyRun*>& runs,
                                const std::vector<std::string>& names, char ranking = '1') {
    for (std::size_t i = 0; i < runs.size(); ++i) runs[i]->type(oneGameKeys(ranking, names[i]));
    std::vector<int> totals;
    for (PtyRun* run : runs) {
        if (!run->waitUntil(showsEndOfGame)) return {};
        totals.push_back(finalTotal(run->screen()));
    }
    return totals;
}

}  // namespace

TEST(SharedRankingFile, TwentyRunsEndingTheirGamesAtOnceEachKeepTheirPlace) {
    const char* binary = pokerBinary();
    if (!binary) GTEST_SKIP() << "POKER_BINARY is not set";
    TemporaryDirectory directory;
    const fs::path file = directory / "SCHIAPPE.YAT";
    writeBytes(file, kOldTable.bytes());

    constexpr int kGames = 20;
    std::vector<std::unique_ptr<PtyRun>> games;
    std::vector<PtyRun*> all;
    std::vector<std::string> names;
    for (int i = 1; i <= kGames; ++i) {
        games.push_back(std::make_unique<PtyRun>(binary, directory.path()));
        all.push_back(games.back().get());
        names.push_back("GIOCO" + std::to_string(100 + i).substr(1));
    }
    // It read the file before any of the games were saved, and looks at it
    // only after them.
    PtyRun viewer(binary, directory.path());
    all.push_back(&viewer);
    ASSERT_TRUE(skipOpenings(all));
    viewer.type("1\r");
    ASSERT_TRUE(viewer.waitUntil(showsStartScreen));

    all.pop_back();
    const std::vector<int> totals = playUpToTheEnd(all, names);
    ASSERT_EQ(totals.size(), std::size_t{kGames});
    for (PtyRun* game : all) game->type("\r");  // every game ends at about the same moment
    for (PtyRun* game : all) ASSERT_TRUE(game->waitUntil(showsRanking));
    viewer.type("1");
    ASSERT_TRUE(viewer.waitUntil(showsRanking));

    // Every total that belongs in the ten best is there, in order; equal
    // scores keep the older entries above the newer.
    struct Candidate {
        std::string record;
        bool old;
    };
    std::vector<Candidate> candidates;
    for (const auto& [name, score] : kOldTable.entries)
        candidates.push_back({rankingRecord(name, score), true});
    for (int i = 0; i < kGames; ++i)
        candidates.push_back({rankingRecord(names[i], totals[i]), false});
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return scoreOf(a.record) > scoreOf(b.record);
    });

    const std::string bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), kOldTable.bytes().size());
    EXPECT_EQ(bytes.substr(kTableBytes), kOldTable.tail);
    const int tenth = scoreOf(candidates[kRanks - 1].record);
    std::vector<std::string> inFile;
    bool previousWasOld = false;
    for (int rank = 1; rank <= kRanks; ++rank) {
        const std::string entry =
            bytes.substr(std::size_t{kRecordBytes} * (rank - 1), kRecordBytes);
        SCOPED_TRACE("rank " + std::to_string(rank) + ": " + entry);
        EXPECT_EQ(scoreOf(entry), scoreOf(candidates[rank - 1].record));
        const auto known = std::find_if(candidates.begin(), candidates.end(),
                                        [&](const Candidate& c) { return c.record == entry; });
        ASSERT_NE(known, candidates.end()) << "an entry nobody made";
        // Older entries win ties: none stands below a newer one of its score.
        if (rank > 1 && known->old && scoreOf(inFile.back()) == scoreOf(entry)) {
            EXPECT_TRUE(previousWasOld) << "a newer entry above an older one of the same score";
        }
        previousWasOld = known->old;
        EXPECT_EQ(std::count(inFile.begin(), inFile.end(), entry), 0) << "twice";
        inFile.push_back(entry);
    }
    for (const Candidate& c : candidates)
        if (scoreOf(c.record) > tenth) {
            EXPECT_NE(std::find(inFile.begin(), inFile.end(), c.record), inFile.end())
                << c.record << " was lost";
        }

    // The last game to save shows what the file holds, and so does the run
    // that only looked, stale as its own copy was.
    const std::string table = asShown(bytes.substr(0, kTableBytes));
    EXPECT_TRUE(std::any_of(all.begin(), all.end(),
                            [&](PtyRun* game) { return shownTable(game->screen()) == table; }));
    EXPECT_EQ(shownTable(viewer.screen()), table);

    all.push_back(&viewer);
    for (PtyRun* run : all) {
        run->type("\r");
        run->type(kEndKey);
    }
    for (PtyRun* run : all) EXPECT_TRUE(run->exitsWith(0));
    EXPECT_EQ(readBytes(file), bytes);
}

TEST(SharedRankingFile, ARunStoppedInsideItsSaveKeepsOthersOutForTheBoundedWaitAndLosesNothing) {
    const char* binary = pokerBinary();
    if (!binary) GTEST_SKIP() << "POKER_BINARY is not set";
    TemporaryDirectory directory;
    const fs::path file = directory / "SCHIAPPE.YAT";
    writeBytes(file, kOldTable.bytes());

    // The holder stops itself in its first sync, inside its save, holding the lock.
    ProgramOptions stopping;
    stopping.environment.push_back(std::string("LD_PRELOAD=") + POKER_STOP_AT_FIRST_SYNC);
    // The sanitizers' runtime wants to be loaded first; here it comes second.
    const char* asan = std::getenv("ASAN_OPTIONS");
    stopping.environment.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") +
                                   ":verify_asan_link_order=0");
    PtyRun holder(binary, directory.path(), stopping);
    PtyRun loaded(binary, directory.path());    // loads now, saves while the lock is held
    PtyRun starting(binary, directory.path());  // loads while the lock is held
    ASSERT_TRUE(skipOpenings({&holder, &loaded, &starting}));
    loaded.type("1\r");
    ASSERT_TRUE(loaded.waitUntil(showsStartScreen));

    const std::vector<int> totals = playUpToTheEnd({&holder}, {"FERMO"});
    ASSERT_EQ(totals.size(), 1u);
    holder.type("\r");
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (waitpid(holder.pid(), &status, WUNTRACED | WNOHANG) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(milliseconds(10));
    ASSERT_TRUE(WIFSTOPPED(status)) << "the holder never reached its save";
    const std::string held = readBytes(file);
    const std::string expected =
        mergedRecords(kOldTable.bytes().substr(0, kTableBytes), "FERMO", totals[0]) +
        kOldTable.tail;
    EXPECT_EQ(held, expected) << "written, not yet synced";

    // One run meets the lock at its next save, one at its load. The save's
    // failure waits for Enter, typed ahead here.
    const auto begun = std::chrono::steady_clock::now();
    loaded.type("1\r");
    starting.type("1\r");
    for (PtyRun* run : {&loaded, &starting}) {
        EXPECT_TRUE(run->exitsWith(1));
        EXPECT_GE(std::chrono::steady_clock::now() - begun,
                  std::chrono::duration<double>(kLockPatienceSeconds))
            << "it gave up before the bound";
        EXPECT_TRUE(run->handedBack());
        EXPECT_TRUE(run->says(U"Permesso negato"));
    }
    EXPECT_EQ(readBytes(file), held);

    // The holder goes on as if nothing had happened.
    kill(holder.pid(), SIGCONT);
    ASSERT_TRUE(holder.waitUntil(showsRanking));
    EXPECT_EQ(shownTable(holder.screen()), asShown(expected.substr(0, kTableBytes)));
    holder.type("\r");
    holder.type(kEndKey);
    EXPECT_TRUE(holder.exitsWith(0));
    EXPECT_EQ(readBytes(file), expected);
}

TEST(SharedRankingFile, AFifoInEitherFilesPlaceIsRefusedInEveryModeWithoutAHang) {
    const char* binary = pokerBinary();
    if (!binary) GTEST_SKIP() << "POKER_BINARY is not set";
    struct Case {
        char answer;
        const char* fileName;
        mode_t mode;
        fs::path directory;
        std::unique_ptr<PtyRun> run;
    };
    // Root opens what it likes: the runs are nobody's, and so is what they run.
    ReachablePlace place("poker-fifo");
    const fs::path program = place.copy(binary);
    std::vector<Case> cases;
    for (const auto& [answer, fileName] : {std::pair{'1', "SCHIAPPE.YAT"}, {'2', "CHAMPION.YAT"}})
        // Each mode leads the open to another of its ways: read and write,
        // write only, read only, none.
        for (const mode_t mode : {0666, 0222, 0444, 0000})
            cases.push_back({answer, fileName, mode,
                             place.openDirectory("run" + std::to_string(cases.size())), nullptr});
    std::vector<PtyRun*> runs;
    ProgramOptions nobody;
    nobody.user = kNobody;
    for (Case& c : cases) {
        const fs::path fifo = c.directory / c.fileName;
        ASSERT_EQ(mkfifo(fifo.c_str(), 0), 0);
        ASSERT_EQ(chmod(fifo.c_str(), c.mode), 0);
        c.run = std::make_unique<PtyRun>(program.string(), c.directory, nobody);
        runs.push_back(c.run.get());
    }
    ASSERT_TRUE(skipOpenings(runs));
    for (Case& c : cases) c.run->type(std::string{c.answer, '\r'});
    for (Case& c : cases) {
        SCOPED_TRACE(std::string(c.fileName) + " mode " + std::to_string(c.mode));
        EXPECT_TRUE(c.run->exitsWith(1)) << "it hung, or ended otherwise";
        EXPECT_TRUE(c.run->handedBack());
        EXPECT_TRUE(c.run->says(U"Errore di accesso al percorso di ricerca del file"));
        EXPECT_TRUE(fs::is_fifo(c.directory / c.fileName));
    }
}

// A file-size limit is a full disk: the save stops, the file keeps its old
// table whole, and the program ends with its message, also when that
// message goes to a file under the same limit and is cut there.
TEST(SharedRankingFile, AFileSizeLimitIsAFullDiskThatLeavesTheOldTableWhole) {
    const char* binary = pokerBinary();
    if (!binary) GTEST_SKIP() << "POKER_BINARY is not set";
    // Old entries every game beats, so that a save changes the first bytes.
    OldTable low;
    for (int rank = 1; rank <= kRanks; ++rank)
        low.entries.emplace_back("BASSO" + std::to_string(rank), rank <= 4 ? 4 : 1);
    const std::string before = low.bytes();

    TemporaryDirectory nothing, part, told, messages;
    for (const TemporaryDirectory* d : {&nothing, &part, &told})
        writeBytes(*d / "SCHIAPPE.YAT", before);
    const fs::path errorsFile = messages / "errori";
    const int errors = ::open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(errors, 0);
    ProgramOptions noBytes, someBytes, toAFile;
    noBytes.fileSizeLimit = 0;
    someBytes.fileSizeLimit = 70;  // inside the sixth record
    toAFile.fileSizeLimit = 20;
    toAFile.errors = errors;
    PtyRun looks(binary, nothing.path(), noBytes);  // only looks: the same bytes, not one taken
    PtyRun plays(binary, part.path(), someBytes);   // a game's table, cut off inside it
    PtyRun tells(binary, told.path(), toAFile);     // only looks, and says so into a file
    ::close(errors);
    ASSERT_TRUE(skipOpenings({&looks, &plays, &tells}));
    // The failure of the save waits for Enter.
    looks.type("1\r1\r");
    tells.type("1\r1\r");
    const std::vector<int> totals = playUpToTheEnd({&plays}, {"LIMITE"});
    ASSERT_EQ(totals.size(), 1u);
    plays.type("\r\r");

    for (PtyRun* run : {&looks, &plays, &tells}) {
        EXPECT_TRUE(run->exitsWith(1)) << "ended otherwise, by SIGXFSZ say";
        EXPECT_TRUE(run->handedBack());
    }
    for (PtyRun* run : {&looks, &plays}) EXPECT_TRUE(run->says(U"Disco pieno"));
    const std::string said = readBytes(errorsFile);
    EXPECT_EQ(said.size(), 20u) << said;
    EXPECT_EQ(said.rfind("Disco pieno", 0), 0u) << said;
    const std::string merged = mergedRecords(before.substr(0, kTableBytes), "LIMITE", totals[0]);
    ASSERT_NE(merged.substr(0, 70), before.substr(0, 70));
    for (const TemporaryDirectory* d : {&nothing, &part, &told})
        EXPECT_EQ(readBytes(*d / "SCHIAPPE.YAT"), before);
}

TEST(SharedRankingFile, TheRankingIsOnTheScreenWhileItsSaveWaitsForAnotherProgramsLock) {
    const char* binary = pokerBinary();
    if (!binary) GTEST_SKIP() << "POKER_BINARY is not set";
    TemporaryDirectory directory;
    const fs::path file = directory / "SCHIAPPE.YAT";
    writeBytes(file, kOldTable.bytes());
    PtyRun run(binary, directory.path());
    ASSERT_TRUE(skipOpenings({&run}));
    run.type("1\r");
    ASSERT_TRUE(run.waitUntil(showsStartScreen));

    // Another program holds the table's bytes for a few seconds, less than
    // the game waits for them.
    const int other = ::open(file.c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = kTableBytes;
    ASSERT_EQ(fcntl(other, F_OFD_SETLK, &lock), 0);
    run.type("1");
    const std::string table = kOldTable.bytes().substr(0, kTableBytes);
    const auto tableWithoutPrompt = [&](const Emulator& e) {
        return shownTable(e) == table && e.text(25, 33, 9) != U" PREMERE ";
    };
    EXPECT_TRUE(run.waitUntil(tableWithoutPrompt)) << "the table waits unseen";
    std::this_thread::sleep_for(milliseconds(2000));
    EXPECT_TRUE(run.waitUntil(tableWithoutPrompt, milliseconds(0))) << "the save went on";

    lock.l_type = F_UNLCK;
    ASSERT_EQ(fcntl(other, F_OFD_SETLK, &lock), 0);
    ::close(other);
    ASSERT_TRUE(run.waitUntil(showsRanking));
    EXPECT_EQ(shownTable(run.screen()), table);
    EXPECT_EQ(readBytes(file), kOldTable.bytes());
    run.type("\r");
    run.type(kEndKey);
    EXPECT_TRUE(run.exitsWith(0));
}

TEST(SharedRankingFile, AReadOnlyFileShowsTheRankingAndWhyUntilEnterThenTheMessageNamesTheFile) {
    const char* binary = pokerBinary();
    if (!binary) GTEST_SKIP() << "POKER_BINARY is not set";
    // Root writes what it likes: the run is nobody's, and so is what it runs.
    ReachablePlace place("poker-read-only");
    const fs::path program = place.copy(binary);
    const fs::path directory = place.openDirectory("run");
    const fs::path file = directory / "SCHIAPPE.YAT";
    writeBytes(file, kOldTable.bytes());
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    ProgramOptions nobody;
    nobody.user = kNobody;
    PtyRun run(program.string(), directory, nobody);
    ASSERT_TRUE(skipOpenings({&run}));
    run.type("1\r");
    ASSERT_TRUE(run.waitUntil(showsStartScreen));
    run.type("1");  // the ranking, asked for without a game

    // The table stays, with why it could not be saved, until Enter.
    const std::string table = kOldTable.bytes().substr(0, kTableBytes);
    ASSERT_TRUE(run.waitUntil([&](const Emulator& e) {
        return shownTable(e) == table &&
               e.text(25, 1, 64) ==
                   U"Errore di accesso al percorso di ricerca del file: SCHIAPPE.YAT ";
    }));
    run.type(kEndKey);  // ends at once, as Enter does
    EXPECT_TRUE(run.exitsWith(1));
    EXPECT_TRUE(run.handedBack());
    const std::string bytes = run.received();
    const auto message = bytes.find(
        "Errore di accesso al percorso di ricerca del file: SCHIAPPE.YAT (sola lettura)\r\n");
    ASSERT_NE(message, std::string::npos) << bytes.substr(bytes.rfind("Errore"));
    EXPECT_LT(bytes.find("MARIA"), message);
    EXPECT_EQ(readBytes(file), kOldTable.bytes());
}

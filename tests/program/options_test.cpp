// The options of play on the real program, on a pseudo-terminal: a person
// against the program's own player, and a person with hints; what each
// leaves in the ranking file.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/files.h"
#include "support/game_on_pty.h"
#include "support/temporary_directory.h"

using namespace poker;

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

const char kEndKey[] = "\x1b[F";

// A table of earlier games, two entries and eight ranks never filled.
std::string earlierTable() {
    std::string bytes = "ZORRO     400BEPPE     350";
    bytes += std::string(std::size_t{8} * 13, '\0');
    return bytes;
}

// From the opening to the names, for a game of the given names.
bool startGame(PtyRun& run, const std::vector<std::string>& names) {
    if (!skipOpenings({&run})) return false;
    run.type("1\r");
    if (!run.waitUntil(showsStartScreen)) return false;
    std::string keys = "x";  // any key but 1 and End starts a game
    keys += std::to_string(names.size()) + "\r";
    for (const std::string& name : names) keys += name + "\r";
    run.type(keys);
    return true;
}

// How many of player p's cells hold points.
int scored(const Emulator& e, int player) {
    int cells = 0;
    for (int c = 1; c <= 13; ++c)
        if (asciiText(e, c <= 6 ? c + 5 : c + 6, 11 * player + 5, 3) != "   ") ++cells;
    return cells;
}

// Some die is on the table: every face has a pip in one of its rows.
bool diceShown(const Emulator& e) {
    for (int row = 23; row <= 25; ++row)
        if (asciiText(e, row, 32, 45).find('A') != std::string::npos) return true;
    return false;
}

bool proposes(const Emulator& e, char player) {
    return asciiText(e, 25, 20, 1) == std::string(1, player);
}

}  // namespace

TEST(ComputerOption, ItsTurnsPlayThemselvesAndOnlyThePersonEntersTheRanking) {
    const char* binary = pokerBinary();
    if (!binary) GTEST_SKIP() << "POKER_BINARY is not set";
    TemporaryDirectory directory;
    const fs::path file = directory / "SCHIAPPE.YAT";
    writeBytes(file, earlierTable());
    PtyRun run(binary, directory.path(), {}, {"--computer"});
    ASSERT_TRUE(startGame(run, {"ANNA", "Computer"}));

    bool answerSeen = false;
    for (int round = 1; round <= 13; ++round) {
        SCOPED_TRACE(round);
        // ANNA accepts herself, keeps her first throw and scores it in order.
        ASSERT_TRUE(run.waitUntil([](const Emulator& e) {
            return proposes(e, '1') && e.cursorVisible() && e.cursorRow() == 25;
        }));
        run.type("\r\r" + std::to_string(round) + "\r");
        ASSERT_TRUE(run.waitUntil([round](const Emulator& e) { return scored(e, 1) == round; }));
        // Then the program's player: its answer stands in its category field
        // before it is scored.
        if (!answerSeen)
            answerSeen = run.waitUntil([](const Emulator& e) {
                const std::string category = asciiText(e, 24, 20, 2);
                return proposes(e, '2') &&
                       category.find_first_of("0123456789") != std::string::npos;
            });
        ASSERT_TRUE(run.waitUntil([round](const Emulator& e) { return scored(e, 2) == round; }));
    }
    EXPECT_TRUE(answerSeen);
    ASSERT_TRUE(run.waitUntil(showsEndOfGame));
    const int anna = finalTotal(run.screen());
    run.type("\r");
    ASSERT_TRUE(run.waitUntil(showsRanking));
    run.type("\r");
    ASSERT_TRUE(run.waitUntil(showsStartScreen));
    run.type(kEndKey);
    EXPECT_TRUE(run.exitsWith(0));

    // ANNA's total went in beside the earlier ones; the program's did not.
    const std::string bytes = readBytes(file);
    EXPECT_EQ(bytes.find("Computer"), std::string::npos);
    std::string annaRecord = "ANNA      " + std::to_string(anna);
    annaRecord.insert(10, std::string(13 - annaRecord.size(), ' '));
    EXPECT_NE(bytes.find(annaRecord), std::string::npos) << annaRecord;
}

TEST(ComputerOption, EndInItsTurnEndsTheProgramAndLeavesTheRankingAsItWas) {
    const char* binary = pokerBinary();
    if (!binary) GTEST_SKIP() << "POKER_BINARY is not set";
    TemporaryDirectory directory;
    const fs::path file = directory / "SCHIAPPE.YAT";
    writeBytes(file, earlierTable());
    PtyRun run(binary, directory.path(), {}, {"--computer"});
    // The program plays first: proposed, it accepts itself.
    ASSERT_TRUE(startGame(run, {"COMPUTER", "ANNA"}));
    ASSERT_TRUE(run.waitUntil([](const Emulator& e) { return proposes(e, '1') && diceShown(e); }));
    run.type("x");  // nobody types into its fields
    std::this_thread::sleep_for(milliseconds(300));
    run.type(kEndKey);
    EXPECT_TRUE(run.exitsWith(0));
    EXPECT_TRUE(run.handedBack());
    EXPECT_EQ(run.screen().bells(), 0);
    EXPECT_EQ(readBytes(file), earlierTable());
}

TEST(HintsOption, EnterAloneTakesEveryAdviceAndTheRankingStaysAsItWas) {
    const char* binary = pokerBinary();
    if (!binary) GTEST_SKIP() << "POKER_BINARY is not set";
    TemporaryDirectory directory;
    const fs::path file = directory / "SCHIAPPE.YAT";
    writeBytes(file, earlierTable());
    PtyRun run(binary, directory.path(), {}, {"--hints"});
    ASSERT_TRUE(startGame(run, {"ANNA"}));
    // One Enter at a time, each after the dice have landed: a field left
    // blank, the category's above all, would be refused with a beep.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(100);
    while (!run.waitUntil(showsEndOfGame, milliseconds(250))) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
        run.type("\r");
    }
    EXPECT_EQ(run.screen().bells(), 0) << "every field opened holding an answer it took";
    EXPECT_GT(finalTotal(run.screen()), 0);
    run.type("\r");
    ASSERT_TRUE(run.waitUntil(showsRanking));
    EXPECT_EQ(readBytes(file), earlierTable());
    run.type("\r");
    ASSERT_TRUE(run.waitUntil(showsStartScreen));
    run.type(kEndKey);
    EXPECT_TRUE(run.exitsWith(0));
    EXPECT_EQ(readBytes(file), earlierTable());
}

TEST(ReviewOption, AfterTheGameTheReviewThenEnterOnToTheRankingWithThePersonsTotal) {
    const char* binary = pokerBinary();
    if (!binary) GTEST_SKIP() << "POKER_BINARY is not set";
    TemporaryDirectory directory;
    const fs::path file = directory / "SCHIAPPE.YAT";
    writeBytes(file, earlierTable());
    PtyRun run(binary, directory.path(), {}, {"--review", "--computer"});
    ASSERT_TRUE(startGame(run, {"ANNA", "COMPUTER"}));
    for (int round = 1; round <= 13; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(run.waitUntil([](const Emulator& e) {
            return proposes(e, '1') && e.cursorVisible() && e.cursorRow() == 25;
        }));
        run.type("\r\r" + std::to_string(round) + "\r");
        ASSERT_TRUE(run.waitUntil([round](const Emulator& e) { return scored(e, 2) == round; }));
    }
    ASSERT_TRUE(run.waitUntil(showsEndOfGame));
    const int anna = finalTotal(run.screen());
    run.type("\r");

    ASSERT_TRUE(run.says(U"A N A L I S I   D E L L A   P A R T I T A"));
    const Emulator& e = run.screen();
    EXPECT_EQ(e.text(4, 24, 4), U"ANNA");
    EXPECT_EQ(e.text(4, 32, 8), U"COMPUTER");
    const char32_t* labels[] = {U"Totale", U"Atteso", U"Fortuna", U"Punti persi",
                                U"Scelte migliori"};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(e.text(5 + k, 1, 20).find(labels[k]), 0u);
    std::string total = std::to_string(anna);
    total.insert(0, 3 - total.size(), ' ');
    EXPECT_EQ(asciiText(e, 5, 21, 10), "   " + total + "    ");
    EXPECT_EQ(asciiText(e, 6, 21, 10), "   258.6  ");
    EXPECT_EQ(asciiText(e, 8, 31, 10), "     0.0  ") << "the COMPUTER gives nothing up";
    run.type("\r");
    ASSERT_TRUE(run.says(U"Le scelte che sono costate di più"));
    run.type("\r");
    ASSERT_TRUE(run.waitUntil(showsRanking));
    run.type("\r");
    ASSERT_TRUE(run.waitUntil(showsStartScreen));
    run.type(kEndKey);
    EXPECT_TRUE(run.exitsWith(0));

    // ANNA's total went in beside the earlier ones, as without the review.
    const std::string bytes = readBytes(file);
    EXPECT_EQ(bytes.find("COMPUTER"), std::string::npos);
    std::string annaRecord = "ANNA      " + std::to_string(anna);
    annaRecord.insert(10, std::string(13 - annaRecord.size(), ' '));
    EXPECT_NE(bytes.find(annaRecord), std::string::npos) << annaRecord;
}

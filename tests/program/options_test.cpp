// The options of play on the real program, on a pseudo-terminal: a person
// against the program's own player, a person with hints, a review, a scoring
// taken back; what each leaves in the ranking file.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/files.h"
#include "support/game_on_pty.h"
#include "support/ranking_records.h"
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

// A player's cell of a category, as the sheet shows it.
std::string cellOf(const Emulator& e, int category, int player = 1) {
    return asciiText(e, category <= 6 ? category + 5 : category + 6, 11 * player + 5, 3);
}

// How many of player p's cells hold points.
int scored(const Emulator& e, int player) {
    int cells = 0;
    for (int c = 1; c <= 13; ++c)
        if (cellOf(e, c, player) != "   ") ++cells;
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

// The five dice and their pictures: each face shows as many pips as it is worth.
std::string diceRows(const Emulator& e) {
    return asciiText(e, 23, 32, 45) + asciiText(e, 24, 32, 45) + asciiText(e, 25, 32, 45);
}
int diceSum(const Emulator& e) {
    const std::string rows = diceRows(e);
    return static_cast<int>(std::count(rows.begin(), rows.end(), 'A'));
}

// A field waits for the player, the cursor shown on its row.
bool waitsIn(const Emulator& e, int row) {
    return e.cursorVisible() && e.cursorRow() == row;
}

// Player 1, once proposed, accepts, keeps the first throw and scores it in
// `category`.
bool firstPlayerScoresFirstThrow(PtyRun& run, int category) {
    if (!run.waitUntil([](const Emulator& e) { return proposes(e, '1') && waitsIn(e, 25); }))
        return false;
    run.type("\r\r" + std::to_string(category) + "\r");
    return true;
}

// From the end of a game: Enter to the ranking, Enter to the start screen,
// and End to a clean exit.
bool throughTheRankingToTheEnd(PtyRun& run) {
    run.type("\r");
    if (!run.waitUntil(showsRanking)) return false;
    run.type("\r");
    if (!run.waitUntil(showsStartScreen)) return false;
    run.type(kEndKey);
    return run.exitsWith(0);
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
        ASSERT_TRUE(firstPlayerScoresFirstThrow(run, round));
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
    ASSERT_TRUE(throughTheRankingToTheEnd(run));

    // ANNA's total went in beside the earlier ones; the program's did not.
    const std::string bytes = readBytes(file);
    EXPECT_EQ(bytes.find("Computer"), std::string::npos);
    EXPECT_NE(bytes.find(rankingRecord("ANNA", anna)), std::string::npos)
        << rankingRecord("ANNA", anna);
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

TEST(ComputerOption, EnterInItsTurnPlaysTheRestAtOnceWithItsAnswersDrawn) {
    const char* binary = pokerBinary();
    if (!binary) GTEST_SKIP() << "POKER_BINARY is not set";
    TemporaryDirectory directory;
    PtyRun run(binary, directory.path(), {}, {"--computer"});
    ASSERT_TRUE(startGame(run, {"COMPUTER", "ANNA"}));
    // It looks at its first throw, its dice field open.
    ASSERT_TRUE(run.waitUntil(
        [](const Emulator& e) { return proposes(e, '1') && diceShown(e) && waitsIn(e, 23); }));
    const std::size_t before = run.received().size();
    const auto typed = std::chrono::steady_clock::now();
    run.type("\r");
    ASSERT_TRUE(
        run.waitUntil([](const Emulator& e) { return proposes(e, '2') && waitsIn(e, 25); }));
    // At its own pace it would look at each throw for a second and type a
    // key a quarter of a second: 1.5 s at the least from here. The bound
    // stays just under that, leaving a loaded machine all the room it can.
    EXPECT_LT(std::chrono::steady_clock::now() - typed, milliseconds(1450));
    EXPECT_EQ(scored(run.screen(), 1), 1);
    EXPECT_EQ(run.screen().bells(), 0);

    // Its answers were still drawn: the bytes since the Enter, replayed one
    // by one, show its category typed into the field before it is scored.
    const std::string bytes = run.received();
    Emulator replay(25, 80);
    replay.feed(std::string_view(bytes).substr(0, before));
    bool categoryTyped = false;
    for (std::size_t at = before; at < bytes.size() && !categoryTyped; ++at) {
        replay.feed(std::string_view(bytes).substr(at, 1));
        categoryTyped =
            scored(replay, 1) == 0 &&
            asciiText(replay, 24, 20, 2).find_first_of("0123456789") != std::string::npos;
    }
    EXPECT_TRUE(categoryTyped);
    run.type(kEndKey);
    EXPECT_TRUE(run.exitsWith(0));
}

TEST(ComputerOption, AComputerWithItsSheetFullIsNotProposed) {
    const char* binary = pokerBinary();
    if (!binary) GTEST_SKIP() << "POKER_BINARY is not set";
    TemporaryDirectory directory;
    PtyRun run(binary, directory.path(), {}, {"--computer"});
    ASSERT_TRUE(startGame(run, {"ANNA", "COMPUTER"}));
    // ANNA hands her turns to the COMPUTER, thirteen times, hurrying each.
    for (int turn = 1; turn <= 13; ++turn) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(
            run.waitUntil([](const Emulator& e) { return proposes(e, '1') && waitsIn(e, 25); }));
        run.type("2\r\r");
        ASSERT_TRUE(run.waitUntil([turn](const Emulator& e) { return scored(e, 2) == turn; }));
    }
    // Her own turn; then the COMPUTER, next in order but with nothing left
    // to score, is passed over: she, the one person left, is proposed.
    ASSERT_TRUE(
        run.waitUntil([](const Emulator& e) { return proposes(e, '1') && waitsIn(e, 25); }));
    run.type("\r\r1\r");
    ASSERT_TRUE(
        run.waitUntil([](const Emulator& e) { return scored(e, 1) == 1 && waitsIn(e, 25); }));
    EXPECT_TRUE(proposes(run.screen(), '1'));
    EXPECT_EQ(run.screen().bells(), 0);
    run.type(kEndKey);
    EXPECT_TRUE(run.exitsWith(0));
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
    // Beside the Enter key's picture, why the total is not in the table.
    EXPECT_EQ(asciiText(run.screen(), 25, 46, 35), "Suggerimenti: fuori classifica     ");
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
        ASSERT_TRUE(firstPlayerScoresFirstThrow(run, round));
        ASSERT_TRUE(run.waitUntil([round](const Emulator& e) { return scored(e, 2) == round; }));
    }
    ASSERT_TRUE(run.waitUntil(showsEndOfGame));
    const int anna = finalTotal(run.screen());
    run.type("\r");

    ASSERT_TRUE(run.says(U"A N A L I S I   D E L L A   P A R T I T A"));
    const Emulator& e = run.screen();
    EXPECT_EQ(e.text(4, 24, 4), U"ANNA");
    EXPECT_EQ(e.text(4, 33, 8), U"COMPUTER");
    const char32_t* labels[] = {U"Totale", U"Atteso", U"Fortuna", U"Punti persi",
                                U"Scelte migliori"};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(e.text(5 + k, 1, 20).find(labels[k]), 0u);
    std::string total = std::to_string(anna);
    total.insert(0, 3 - total.size(), ' ');
    EXPECT_EQ(asciiText(e, 5, 21, 10), "   " + total + "    ");
    EXPECT_EQ(asciiText(e, 6, 21, 10), "   258.6  ");
    EXPECT_EQ(asciiText(e, 8, 32, 10), "     0.0  ") << "the COMPUTER gives nothing up";
    run.type("\r");
    ASSERT_TRUE(run.says(U"Le scelte che sono costate di più"));
    ASSERT_TRUE(throughTheRankingToTheEnd(run));

    // ANNA's total went in beside the earlier ones, as without the review.
    const std::string bytes = readBytes(file);
    EXPECT_EQ(bytes.find("COMPUTER"), std::string::npos);
    EXPECT_NE(bytes.find(rankingRecord("ANNA", anna)), std::string::npos)
        << rankingRecord("ANNA", anna);
}

TEST(UndoOption, AScoringTakenBackLeavesTheSheetAndTheRankingAsIfOnlyTheSecondWasTyped) {
    const char* binary = pokerBinary();
    if (!binary) GTEST_SKIP() << "POKER_BINARY is not set";
    TemporaryDirectory directory;
    const fs::path file = directory / "SCHIAPPE.YAT";
    writeBytes(file, earlierTable());
    PtyRun run(binary, directory.path(), {}, {"--undo"});
    ASSERT_TRUE(startGame(run, {"ANNA"}));

    // The first throw kept and scored in 1; the next turn's throw comes.
    ASSERT_TRUE(run.waitUntil([](const Emulator& e) { return waitsIn(e, 23) && diceShown(e); }));
    const std::string firstThrow = diceRows(run.screen());
    const int sum = diceSum(run.screen());
    run.type("\r1\r");
    ASSERT_TRUE(run.waitUntil(
        [](const Emulator& e) { return cellOf(e, 1) != "   " && waitsIn(e, 23) && diceShown(e); }));

    // Esc: the category field of the first turn again, its throw on the table.
    run.type("\x1b");
    ASSERT_TRUE(run.waitUntil([](const Emulator& e) { return waitsIn(e, 24); }));
    EXPECT_EQ(cellOf(run.screen(), 1), "   ");
    EXPECT_EQ(asciiText(run.screen(), 5, 16, 3), "   ");
    EXPECT_EQ(asciiText(run.screen(), 12, 16, 3), "   ");
    EXPECT_EQ(asciiText(run.screen(), 6, 1, 11), " 1         ");
    EXPECT_EQ(diceRows(run.screen()), firstThrow);

    // D.COPPIA instead: the sum of the dice as they lay.
    run.type("12\r");
    const auto expected = [](int points) {
        const std::string text = "  " + std::to_string(points);
        return text.substr(text.size() - 3);
    };
    ASSERT_TRUE(run.waitUntil([](const Emulator& e) { return cellOf(e, 12) != "   "; }));
    EXPECT_EQ(cellOf(run.screen(), 12), expected(sum));
    EXPECT_EQ(cellOf(run.screen(), 1), "   ");
    EXPECT_EQ(asciiText(run.screen(), 5, 16, 3), expected(sum));

    // Every other category once, each throw kept.
    for (int category : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13}) {
        SCOPED_TRACE(category);
        ASSERT_TRUE(
            run.waitUntil([](const Emulator& e) { return waitsIn(e, 23) && diceShown(e); }));
        std::string keys = "\r";  // the throw kept
        keys += std::to_string(category);
        keys += '\r';
        run.type(keys);
        ASSERT_TRUE(
            run.waitUntil([category](const Emulator& e) { return cellOf(e, category) != "   "; }));
    }
    ASSERT_TRUE(run.waitUntil(showsEndOfGame));
    const Emulator& end = run.screen();
    int total = asciiText(end, 12, 16, 3) == "+35" ? 35 : 0;
    for (int c = 1; c <= 13; ++c) total += std::stoi(cellOf(end, c));
    EXPECT_EQ(finalTotal(end), total);
    EXPECT_EQ(cellOf(end, 12), expected(sum));
    EXPECT_EQ(end.bells(), 0);
    ASSERT_TRUE(throughTheRankingToTheEnd(run));

    // The game entered the ranking once, with the total of the sheet.
    const std::string bytes = readBytes(file);
    EXPECT_NE(bytes.find(rankingRecord("ANNA", total)), std::string::npos)
        << rankingRecord("ANNA", total);
    EXPECT_EQ(bytes.find("ANNA"), bytes.rfind("ANNA"));
    EXPECT_NE(bytes.find("ZORRO     400BEPPE     350"), std::string::npos);
}

// The review after a game with --review, on the scripted console: its two
// pages, their rows, and Enter on to the ranking, whose file is as a game
// without the review leaves it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "console/model/fold.h"
#include "support/files.h"
#include "support/program_driver.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;

namespace {

const std::string kTitle = "A N A L I S I   D E L L A   P A R T I T A";

bool onReview(const Screen& screen) {
    return screen.row(1).find(kTitle) != std::string::npos;
}

// A player's figure in a game of two: the ten columns from column 11p + 10.
std::string figure(const ProgramDriver& d, int row, int player) {
    std::string text = d.text(row, 11 * player + 10, 10);
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// From the opening to the first turn of ANNA and COMPUTER, whose turns the
// players take in order, with the beginners' ranking.
void startGame(ProgramDriver& d, const PlayOptions& options) {
    d.state().options = options;
    d.start();
    d.type("1\r");
    d.type("x");
    d.type("2\rANNA\rCOMPUTER\r");
}

// ANNA keeps every first throw and scores it in categories 1 to 13 in turn;
// the program plays the COMPUTER. Returns the ranking file after the game.
std::string playKeepingEveryThrow(ProgramDriver& d, const PlayOptions& options,
                                  const std::function<void()>& onReviewPages = {}) {
    startGame(d, options);
    for (int turn = 1; turn <= 13; ++turn) d.type("\r\r" + std::to_string(turn) + "\r");
    EXPECT_EQ(d.text(24, 33, 9), " PREMERE ");
    d.type("\r");
    if (onReviewPages) onReviewPages();
    EXPECT_NE(d.row(1).find("C  L  A  S  S  I  F  I  C  A"), std::string::npos);
    d.type("\r");
    d.press(keys::end);
    EXPECT_TRUE(d.finished());
    return readBytes(d.rankingPath("SCHIAPPE.YAT"));
}

// Each frame of the review leaves out its blank second row in a 24-row window.
void expectFoldsToRowTwo(ProgramDriver& d, int& reviewFrames) {
    d.backend().onPresent = [&reviewFrames](const Screen& screen) {
        if (!onReview(screen)) return;
        ++reviewFrames;
        EXPECT_EQ(foldedRow(screen), 2);
        EXPECT_EQ(screen.row(2), std::string(kColumns, ' '));
    };
}

}  // namespace

TEST(ReviewScreen, TwoPagesAfterTheGameThenTheRankingFileAsWithoutTheOption) {
    ProgramDriver plain;
    const std::string withoutReview = playKeepingEveryThrow(plain, {.computer = true});

    ProgramDriver d;
    int reviewFrames = 0;
    expectFoldsToRowTwo(d, reviewFrames);
    const std::string withReview =
        playKeepingEveryThrow(d, {.computer = true, .review = true}, [&] {
            ASSERT_TRUE(onReview(d.screen()));
            EXPECT_EQ(d.text(4, 24, 4), "ANNA");  // centred as on the score sheet
            EXPECT_EQ(d.text(4, 33, 8), "COMPUTER");
            const char* labels[] = {"Totale", "Atteso", "Fortuna", "Punti persi",
                                    "Scelte migliori"};
            for (int k = 0; k < 5; ++k) EXPECT_EQ(d.text(5 + k, 1, 20).rfind(labels[k], 0), 0u);
            EXPECT_EQ(d.row(10), std::string(kColumns, ' ')) << "no hints, no row of them";
            for (int p = 1; p <= 2; ++p) {
                SCOPED_TRACE(p);
                EXPECT_EQ(figure(d, 6, p), "258.6");
                EXPECT_TRUE(std::regex_match(figure(d, 7, p), std::regex("[+-]\\d+\\.\\d")));
                // As shown, the figures add up within 0.15.
                const double total = std::atof(figure(d, 5, p).c_str());
                const double added =
                    258.6 + std::atof(figure(d, 7, p).c_str()) - std::atof(figure(d, 8, p).c_str());
                EXPECT_NEAR(total, added, 0.15);
                EXPECT_EQ(std::to_string(d.state().partialTotal[p]), figure(d, 5, p));
            }
            // ANNA decides twice a turn: the dice kept, the category.
            EXPECT_TRUE(std::regex_match(figure(d, 9, 1), std::regex("\\d+/26")));
            // The program's player gives nothing up, and every decision is best.
            EXPECT_EQ(figure(d, 8, 2), "0.0");
            const std::string best = figure(d, 9, 2);
            EXPECT_EQ(best.substr(0, best.find('/')), best.substr(best.find('/') + 1));
            // The chart: the scale, the turns, every player's start at 258.6
            // on one row and in the colour of the last one drawn there.
            EXPECT_EQ(d.text(24, 76, 5), "turno");
            EXPECT_EQ(d.text(24, 7, 2), " 0");
            EXPECT_EQ(d.text(24, 72, 2), "13");
            int startRow = 0;
            for (int row = 12; row <= 22; ++row)
                if (d.text(row, 8, 1) == "\xFE") startRow = row;
            ASSERT_NE(startRow, 0);
            EXPECT_EQ(d.cell(startRow, 8).attribute.foreground(), 14) << "COMPUTER in yellow";
            // The scale: a number every other row, evenly apart, round.
            std::vector<int> scale;
            for (int row = 12; row <= 22; ++row) {
                const std::string label = d.text(row, 1, 5);
                if (std::regex_match(label, std::regex("[ \\d]{3} \xB4")))
                    scale.push_back(std::atoi(label.c_str()));
                else
                    EXPECT_EQ(label, "    \xB3");
            }
            ASSERT_GE(scale.size(), 5u);
            for (std::size_t k = 1; k < scale.size(); ++k)
                EXPECT_EQ(scale[k - 1] - scale[k], scale[0] - scale[1]);
            EXPECT_EQ(scale.back() % (scale[0] - scale[1]), 0);

            d.type("\r");
            ASSERT_TRUE(onReview(d.screen()));
            EXPECT_EQ(d.text(3, 1, 33), "Le scelte che sono costate di pi\x97");
            EXPECT_EQ(d.text(5, 1, 4), "ANNA");
            // A game of two shows each player's three costliest.
            for (int row = 6; row <= 8; ++row)
                EXPECT_TRUE(std::regex_match(
                    d.row(row), std::regex("  Turno \\d+: [1-6]( [1-6]){4}, (tenuti tutti|scelto "
                                           "[^;]+); meglio [^:]+: -\\d+\\.\\d *")))
                    << d.row(row);
            EXPECT_EQ(d.text(10, 1, 8), "COMPUTER");
            EXPECT_EQ(d.text(11, 3, 24), "Tutte le scelte migliori");
            d.type("\r");
        });
    EXPECT_EQ(reviewFrames, 2);
    EXPECT_EQ(withReview, withoutReview);
    EXPECT_NE(withReview.find("ANNA"), std::string::npos);
    EXPECT_EQ(withReview.find("COMPUTER"), std::string::npos);
}

// A person who takes every hint follows all of them and gives nothing up;
// the program's player gets none.
TEST(ReviewScreen, WithHintsCountsTheHintsAPersonFollowed) {
    ProgramDriver d;
    startGame(d, {.computer = true, .hints = true, .review = true});
    for (int keys = 0; keys < 200 && !onReview(d.screen()); ++keys) d.type("\r");
    ASSERT_TRUE(onReview(d.screen()));
    EXPECT_EQ(d.text(10, 1, 20), "Suggerimenti seguiti");
    const std::string followed = figure(d, 10, 1);
    EXPECT_EQ(followed, figure(d, 9, 1));
    EXPECT_EQ(followed.substr(0, followed.find('/')), followed.substr(followed.find('/') + 1));
    EXPECT_EQ(figure(d, 8, 1), "0.0");
    EXPECT_EQ(figure(d, 10, 2), "");
}

// Six players fill the row: a name that would touch the one before it stands
// a row higher, and each player gets one costliest decision.
TEST(ReviewScreen, SixPlayersLongNamesStandApartAndOneDecisionEach) {
    ProgramDriver d;
    d.state().options.review = true;
    d.start();
    d.type("1\rx6\rALESSANDRA\rMASSIMILIA\rB\rCOSTANTINO\rDO\rFRANCESCAA\r");
    for (int turn = 0; turn < 78; ++turn) d.type("\r\r" + std::to_string(turn / 6 + 1) + "\r");
    d.type("\r");
    ASSERT_TRUE(onReview(d.screen()));
    EXPECT_EQ(d.row(4).substr(20), "ALESSANDRA               B    COSTANTINO    DO    FRANCESCAA");
    EXPECT_EQ(d.row(3).substr(20, 20), "          MASSIMILIA");
    EXPECT_EQ(d.text(5, 71, 10), "    35    ") << "the sixth column ends at the edge";
    d.type("\r");
    for (int p = 0; p < 6; ++p) {
        EXPECT_EQ(d.text(5 + 3 * p, 1, 1), std::string(1, "AMBCDF"[p]));
        EXPECT_EQ(d.text(6 + 3 * p, 1, 8), "  Turno ");
        EXPECT_EQ(d.row(7 + 3 * p), std::string(kColumns, ' '));
    }
}

// The row a 24-row window leaves out, on every screen a whole game presents.

#include "console/model/fold.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/program_driver.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;

namespace {

// What a player reads in a row: anything but blanks and lines of boxes.
bool holdsText(const Screen& screen, int row) {
    for (int c = 1; c <= kColumns; ++c) {
        const std::uint8_t g = screen.at(row, c).glyph;
        const bool blank = g == ' ' || g == 0 || g == 255;
        const bool line = g >= 0xB3 && g <= 0xDA;
        if (!blank && !line) return true;
    }
    return false;
}

}  // namespace

// Two players through a whole game, the ranking and back to the start. At
// every frame the row left out holds no text (so no field, die, score or
// prompt) and is not the row being typed in; while the cursor stays in one
// field, it stays the same row.
TEST(Fold, EveryScreenOfAWholeGameLeavesOutARowWithoutTextThatStaysWhileThePlayerTypes) {
    ProgramDriver driver;
    std::set<int> rowsLeftOut;
    int frames = 0;
    std::optional<std::pair<int, int>> typing;  // the field's row, and the row left out
    driver.backend().onPresent = [&](const Screen& screen) {
        ++frames;
        const int row = foldedRow(screen);
        rowsLeftOut.insert(row);
        ASSERT_FALSE(holdsText(screen, row)) << "frame " << frames << ", row " << row;
        if (!screen.cursorVisible) {
            typing.reset();
            return;
        }
        ASSERT_NE(row, screen.cursorRow) << "frame " << frames;
        if (typing && typing->first == screen.cursorRow) {
            ASSERT_EQ(row, typing->second) << "frame " << frames << ": it moved while typing";
        }
        typing = {screen.cursorRow, row};
    };
    for (int turn = 0; turn < 13 * 2; ++turn) driver.nextDice({1, 2, 3, 4, 5});
    driver.start();
    driver.type("1\r");
    driver.type("x");
    driver.type("2\r");
    driver.type("ANNA\r");
    driver.type("BRUNO\r");
    for (int turn = 0; turn < 13 * 2; ++turn)
        driver.type("\r\r" + std::to_string(turn / 2 + 1) + "\r");
    driver.type("\r");  // the totals, then the ranking
    ASSERT_NE(driver.row(1).find("C  L  A  S  S  I  F  I  C  A"), std::string::npos);
    driver.type("\r");
    driver.press(keys::end);
    ASSERT_TRUE(driver.finished());
    EXPECT_GT(frames, 100);
    // The blank top row of the opening and the credits, the blank row under
    // the start screen's frame, the top line of the score sheet's and the
    // ranking's.
    EXPECT_EQ(rowsLeftOut, (std::set<int>{1, 2, 24}));
}

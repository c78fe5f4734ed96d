/*
 * Runs the start screen under the scripted driver and checks what it draws, what it returns for a
 * key and what it resets in the game state. The driver's function stops at the question, so a test
 * can inspect the screen or the state there, or press a key and look at the choice. Rows and
 * columns count from 1.
 */
#include "game/start_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/tables.h"
#include "support/expected_screen.h"
#include "support/game_state_driver.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;

namespace {

const std::string kTitle = "G I O C O   D E L    P O K E R";
const std::string kQuestion = "Vuoi vedere la classifica dei migliori punteggi? (1=SI) ";

}  // namespace

TEST(StartScreen, DrawsTheTitleFrameEndLineAndQuestion) {
    GameStateDriver driver([](GameState& state, Console& console) { startScreen(state, console); });
    driver.start();

    ExpectedScreen expected(color(Color::yellow, Color::blue));
    expected.put(1, 22, kTitle, color(Color::lightGreen, Color::black));
    const Attribute frame = color(Color::green, Color::black);
    // One corner, 78 line characters and the other corner fill the 80 columns exactly.
    expected.put(2, 1, glyphs({218}) + std::string(78, static_cast<char>(196)) + glyphs({191}),
                 frame);
    for (int row = 3; row <= 22; ++row) {
        expected.put(row, 1, glyphs({179}), frame);
        expected.put(row, 80, glyphs({179}), frame);
    }
    expected.put(23, 1, glyphs({192}) + std::string(78, static_cast<char>(196)) + glyphs({217}),
                 frame);
    expected.put(25, 64, "End", color(Color::yellow, Color::black));
    expected.put(25, 67, " FINE gioco ", color(Color::lightRed, Color::black));
    expected.put(12, 12, kQuestion, color(Color::lightRed, Color::black));
    // Compares the whole screen, so a cell drawn anywhere else fails too.
    expectSameCells(driver.screen(), expected.screen);

    EXPECT_TRUE(driver.screen().cursorVisible);
    EXPECT_EQ(driver.screen().cursorRow, 12);
    // The question starts at column 12 and has 56 characters with its last blank, so the answer is
    // awaited at column 68.
    EXPECT_EQ(driver.screen().cursorColumn, 68);
}

TEST(StartScreen, EveryKeyButOneAndEndStartsAGameOverTheErasedQuestion) {
    const std::vector<std::string> gameKeys = {
        "2", "\r", "\x1b", "a", " ", keys::left, keys::extended(59), keys::shiftTab};
    for (const std::string& key : gameKeys) {
        SCOPED_TRACE(testing::PrintToString(key));
        std::optional<StartChoice> choice;
        // Declared before the driver, whose function writes to them by reference while it runs.
        int cursorRow = 0, cursorColumn = 0;
        bool cursorVisible = false;
        GameStateDriver driver([&](GameState& state, Console& console) {
            choice = startScreen(state, console);
            // Saved before the "X" is printed, as the print moves the cursor.
            cursorRow = console.screen().cursorRow;
            cursorColumn = console.screen().cursorColumn;
            cursorVisible = console.screen().cursorVisible;
            console.print("X");  // where the players' questions begin
        });
        driver.start();
        driver.press(key);
        ASSERT_TRUE(driver.finished());
        EXPECT_EQ(choice, StartChoice::game);
        EXPECT_EQ(cursorRow, 12);
        EXPECT_EQ(cursorColumn, 12);
        EXPECT_TRUE(cursorVisible);
        EXPECT_EQ(driver.cell(12, 12).glyph, 'X');
        // Column 12 holds the "X". The question itself ends at column 67, but the erased stretch
        // runs on to 77 in its colour, and the check at 78 finds the background again.
        for (int column = 13; column <= 77; ++column) {
            ASSERT_EQ(driver.cell(12, column).glyph, ' ') << column;
            ASSERT_EQ(driver.cell(12, column).attribute, color(Color::lightRed, Color::black))
                << column;
        }
        EXPECT_EQ(driver.cell(12, 78).attribute, color(Color::yellow, Color::blue));
        EXPECT_EQ(driver.cell(12, 80).glyph, 179);
        EXPECT_EQ(driver.text(1, 22, 30), kTitle);
        EXPECT_EQ(driver.text(25, 64, 15), "End FINE gioco ");
    }
}

TEST(StartScreen, OneAsksForTheRanking) {
    std::optional<StartChoice> choice;
    GameStateDriver driver(
        [&](GameState& state, Console& console) { choice = startScreen(state, console); });
    driver.start();
    // Enter is not needed: the single key is the answer.
    driver.type("1");
    EXPECT_EQ(choice, StartChoice::ranking);
    EXPECT_EQ(driver.text(12, 12, 4), "Vuoi");  // the question is not erased for the ranking
}

TEST(StartScreen, ResetsAllSixPlayersWhateverTheLastGameWas) {
    GameStateDriver driver([](GameState& state, Console& console) {
        // Fills the sheets of all the players with values a new game must not have, so that a
        // reset which skipped one would show.
        for (int p = 1; p <= kMaxPlayers; ++p) {
            state.partialTotal[p] = 200 + p;
            state.upperDifference[p] = -p;
            for (int c = 1; c <= kSheetCategories; ++c) state.scoreSheet[p][c] = usedMark;
        }
        // Fewer players than the sheets filled above: the reset must not stop at the last game's
        // player count.
        state.playerCount = 2;
        startScreen(state, console);
    });
    driver.start();
    // Read while the question still waits for its key, so the reset has to happen before the
    // answer.
    const GameState& state = driver.state();
    for (int p = 1; p <= kMaxPlayers; ++p) {
        EXPECT_EQ(state.partialTotal[p], 0) << p;
        EXPECT_EQ(state.upperDifference[p], 0) << p;
        // A fresh sheet holds the category labels, not blanks, and the row is compared with them
        // as a whole.
        EXPECT_EQ(state.scoreSheet[p], categoryLabels) << p;
    }
}

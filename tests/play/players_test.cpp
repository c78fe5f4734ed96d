/*
 * Runs only the questions for the number of players and their names, typed over the real start
 * screen. Keys go in through the driver, and the tests look at the prompts, the count of beeps and
 * the names kept in the state. Beeps add up over a test, so each expected count includes the
 * earlier refusals.
 */
#include "play/players.h"

#include <gtest/gtest.h>

#include <string>

#include "game/field_editor.h"
#include "play_fixture.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;

namespace {

GameStateDriver::Program entering() {
    return [](GameState& s, Console& c) { enterPlayers(s, c); };
}

// An empty name field as the screen shows it, ten places wide.
const std::string kTenFillers(10, static_cast<char>(kFiller));

}  // namespace

TEST(EnterPlayers, AsksOverTheStartScreenInItsColors) {
    GameDriver d(entering());
    d.start();
    expectColors(d, 12, 12, 66, Color::lightBlue, Color::blue,
                 false);  // the erased question is blue again
    EXPECT_EQ(d.text(4, 3, 29), "Quanti giocatori? ( Max 6) : ");
    expectColors(d, 4, 3, 29, Color::lightRed, Color::black, false);
    // The prompt takes columns 3 to 31, so the field starts right after it.
    EXPECT_EQ(d.cell(4, 32).glyph, kFiller);

    d.type("6\r");
    for (int p = 1; p <= 6; ++p) {
        d.type("N\r");
        // Prompts stand on every other row, from 7 for player 1 to 17 for player 6; a seventh
        // would be on row 19, which is checked below.
        const int row = 2 * p + 5;
        std::string prompt = "GIOCATORE n. ";
        prompt += std::to_string(p);
        prompt += " :";
        EXPECT_EQ(d.text(row, 3, 16), prompt) << row;
        expectColors(d, row, 3, 16, Color::lightCyan, Color::black, false);
    }
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(d.state().playerCount, 6);
    EXPECT_EQ(d.text(19, 3, 9), std::string(9, ' '));  // no seventh prompt
    EXPECT_FALSE(d.screen().cursorVisible);
    EXPECT_EQ(d.beeps(), 0);
}

TEST(EnterPlayers, NamesKeepLeadingBlanksAndLoseTrailingOnes) {
    GameDriver d(entering());
    d.start();
    d.type("4\r");
    d.type("  ABCD\r");
    d.type("ABCD      \r");
    // Ten letters fill the field completely and none is lost.
    d.type("ABCDEFGHIJ\r");
    d.type("A B\r");
    ASSERT_TRUE(d.finished());
    // Names are stored by player number, starting at 1.
    EXPECT_EQ(d.state().playerNames[1], "  ABCD");
    EXPECT_EQ(d.state().playerNames[2], "ABCD");
    EXPECT_EQ(d.state().playerNames[3], "ABCDEFGHIJ");
    EXPECT_EQ(d.state().playerNames[4], "A B");
}

TEST(EnterPlayers, ABlankNameBeepsAndTheFieldStaysOpen) {
    GameDriver d(entering());
    d.start();
    d.type("1\r");
    d.type("\r");
    EXPECT_EQ(d.beeps(), 1);
    EXPECT_FALSE(d.finished());
    EXPECT_EQ(d.text(7, 20, 10), kTenFillers);
    d.type("          \t");  // blanks typed over the field are no name either
    EXPECT_EQ(d.beeps(), 2);
    d.type("Z\r");
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(d.state().playerNames[1], "Z");
}

TEST(EnterPlayers, ACountOfNobodyOrAboveSixIsAskedAgain) {
    GameDriver d(entering());
    d.start();
    d.type("0\r");
    EXPECT_EQ(d.beeps(), 1);
    EXPECT_EQ(d.text(4, 32, 1), "0");  // as the editor left it
    // Enter alone submits the 0 still standing in the field, so it is refused again.
    d.type("\r");                      // still nobody
    EXPECT_EQ(d.beeps(), 2);
    d.type("7\r");  // the editor's own refusal
    EXPECT_EQ(d.beeps(), 3);
    EXPECT_FALSE(d.finished());
    d.type("2");
    // Tab ends the count field just as Enter does.
    d.press(keys::tab);
    d.type("A");
    d.press(keys::shiftTab);  // leaves a name field like Enter
    d.type("B\r");
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(d.state().playerCount, 2);
    EXPECT_EQ(d.state().playerNames[1], "A");
    EXPECT_EQ(d.state().playerNames[2], "B");
}

/*
 * Pins the layout of the score sheet at exact screen coordinates, counted from 1. The geometry
 * functions are checked as plain arithmetic, without a screen. The other tests fill a game state
 * with names, draw it once on a console over a scripted backend, then read back characters and
 * colours. Box-drawing rows are compared as Unicode, plain text as the bytes held in the cells.
 */
#include "play/score_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/model/cp437.h"
#include "game/tables.h"
#include "support/expected_screen.h"
#include "support/scripted_backend.h"

using namespace poker;
using namespace poker::model;
using poker::console::Color;
using namespace poker::console;

namespace {

struct SheetFixture : ::testing::Test {
    // Must stay declared before the console, which is constructed from a reference to it.
    ScriptedBackend backend;
    Console console{backend};
    GameState state;

    void draw(const std::vector<std::string>& names) {
        // Only player 1's entries receive the labels, however many names are given.
        for (int c = 1; c <= kSheetCategories; ++c) state.scoreSheet[1][c] = categoryLabels[c];
        state.playerCount = static_cast<int>(names.size());
        // Players count from 1 and the vector from 0, hence the shift.
        for (int p = 1; p <= state.playerCount; ++p)
            state.playerNames[p] = names[static_cast<std::size_t>(p - 1)];
        console.setColor(Color::yellow, Color::black);
        drawScoreSheet(state, console);
    }
    std::string text(int row, int column, int length) const {
        return console.screen().text(row, column, length);
    }
    // As the players see it: the glyphs of the row as Unicode text.
    std::string shown(int row, int column, int length) const {
        // Converted after the cut, so `length` counts screen cells and not the several UTF-8 bytes
        // of a box glyph.
        return cp437::toUtf8(text(row, column, length));
    }
    Attribute attributeAt(int row, int column) const {
        return console.screen().at(row, column).attribute;
    }
};

}  // namespace

TEST(ScoreSheetGeometry, PositionsOfCellsRowsAndNames) {
    struct NameCase {
        int player, length, column;
    };
    // Player p owns ten columns from 13 + 11 * (p - 1). Five letters leave five blanks: player 1
    // gets three on the left, 13 + 3 = 16, and player 2 gets two, 24 + 2 = 26.
    const std::vector<NameCase> names = {
        // Odd lengths: the spare blank on the left for odd players, on the right for even ones.
        {1, 5, 16},
        {2, 5, 26},
        {1, 1, 18},
        {2, 1, 28},
        {1, 9, 14},
        {2, 9, 24},
        {5, 5, 60},
        // Even lengths centre exactly; ten fill the player's columns.
        {1, 10, 13},
        {2, 10, 24},
        {6, 4, 71},
    };
    for (const NameCase& n : names)
        EXPECT_EQ(nameColumn(n.player, n.length), n.column)
            << "player " << n.player << ", name of " << n.length;

    EXPECT_EQ(cellColumn(1), 16);
    EXPECT_EQ(cellColumn(3), 38);
    EXPECT_EQ(cellColumn(6), 71);
    // Categories 1 to 6 sit at category + 5; from 7 on it is category + 6, because row 12 holds
    // the MEDIA line.
    const std::vector<std::pair<int, int>> rows = {{1, 6}, {6, 11}, {7, 13}, {12, 18}, {13, 19}};
    for (auto [category, row] : rows) EXPECT_EQ(categoryRow(category), row) << category;
}

TEST_F(SheetFixture, OnePlayerGridClosesAtColumn23WithNoTeeLeftOver) {
    draw({"ANNA"});
    // Thirteen cells from column 12 reach one past the closing corner at 23, so a line running on
    // towards a second player would show.
    EXPECT_EQ(shown(2, 12, 13), "┌──────────┐ ");
    EXPECT_EQ(shown(3, 12, 13), "│   ANNA   │ ");
    EXPECT_EQ(shown(4, 12, 13), "├──────────┤ ");
    EXPECT_EQ(shown(21, 12, 13), "└──────────┘ ");
    for (int row = 5; row <= 20; ++row) {
        EXPECT_EQ(shown(row, 12, 1), "│") << row;
        EXPECT_EQ(shown(row, 23, 2), "│ ") << row;
    }
    EXPECT_EQ(text(1, 16, 4), " 1  ");
}

TEST_F(SheetFixture, NamesAreCentredBetweenTheRules) {
    draw({"ABCDEFGHIJ", "ABCDE", "X"});
    EXPECT_EQ(shown(2, 12, 34), "┌──────────┬──────────┬──────────┐");
    // X has nine spare blanks and player 3 is odd: five go left, four right.
    EXPECT_EQ(shown(3, 12, 34), "│ABCDEFGHIJ│  ABCDE   │     X    │");
    EXPECT_EQ(shown(4, 12, 34), "├──────────┼──────────┼──────────┤");
    EXPECT_EQ(shown(21, 12, 34), "└──────────┴──────────┴──────────┘");
    EXPECT_EQ(attributeAt(3, 14), color(Color::yellow, Color::black));
}

TEST_F(SheetFixture, LabelsTotalsTitlesDiceNumbersAndPrompts) {
    draw({"A", "B"});
    for (int c = 1; c <= kSheetCategories; ++c) {
        EXPECT_EQ(text(categoryRow(c), 1, 11), categoryLabels[c]) << c;
        EXPECT_EQ(attributeAt(categoryRow(c), 1), color(Color::brightWhite, Color::black)) << c;
    }
    EXPECT_EQ(text(5, 1, 11), "   PARZIALE");
    EXPECT_EQ(text(12, 1, 11), "   MEDIA   ");
    EXPECT_EQ(text(20, 1, 11), "   TOTALE  ");
    EXPECT_EQ(attributeAt(12, 4), color(Color::lightGreen, Color::black));

    EXPECT_EQ(text(22, 1, 18), "End Fine gioco    ");
    EXPECT_EQ(attributeAt(22, 1), color(Color::yellow, Color::black));
    EXPECT_EQ(attributeAt(22, 5), color(Color::lightGreen, Color::black));
    // Die k has its number at column 34 + 10 * (k - 1), from 34 to 74.
    EXPECT_EQ(text(22, 33, 45), " 1         2         3         4         5   ");
    // Nineteen cells of prompt leave column 20 as the first of the answer field.
    EXPECT_EQ(text(23, 1, 19), "Dadi da cambiare : ");
    EXPECT_EQ(text(24, 1, 19), "Punteggio al N.  : ");
    EXPECT_EQ(text(25, 1, 19), "Giocatore N. ... : ");
    // Column 18 is the colon of the prompt.
    EXPECT_EQ(attributeAt(25, 18), color(Color::red, Color::black));

    // The cells stay empty until something is scored.
    EXPECT_EQ(text(6, 13, 10), std::string(10, ' '));
    EXPECT_EQ(text(5, 24, 10), std::string(10, ' '));
}

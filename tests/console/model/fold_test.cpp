/*
 * Checks how a screen gives up one row. foldedRow chooses it: a blank row first, then a row of box
 * lines, then the row with the least text, the topmost winning a tie and the row of a visible
 * cursor being spared. fold then builds the screen without the row it is told, moving up the rows
 * below it. Rows and columns count from 1.
 */
#include "console/model/fold.h"

#include <gtest/gtest.h>

using namespace poker;
using namespace poker::model;

namespace {

// Puts one code page 437 byte in each cell from the given column on. Only the glyph changes; the
// attribute stays.
void write(Screen& screen, int row, int column, std::string_view text) {
    for (char ch : text) screen.at(row, column++).glyph = static_cast<std::uint8_t>(ch);
}

}  // namespace

TEST(Fold, TheTopmostBlankRowGoesOrElseTheTopmostLineOfBoxes) {
    Screen blankTop;  // the opening and the credits
    write(blankTop, 12, 30, "MORBIDOR");
    EXPECT_EQ(foldedRow(blankTop), 1);

    Screen framed;  // the score sheet and the ranking: every row used
    // The borders alone do not make a line of the frame: these rows also hold a letter.
    for (int r = 1; r <= kRows; ++r) write(framed, r, 1, "\xB3 x \xB3");
    write(framed, 2, 1, "\xDA\xC4\xC4\xC2\xC4\xBF");  // ┌──┬─┐, a line of the frame
    write(framed, 4, 1, "\xC3\xC4\xC4\xC5\xC4\xB4");  // ├──┼─┤
    EXPECT_EQ(foldedRow(framed), 2);

    write(framed, 24, 1, "      ");  // the start screen: blank under the frame
    EXPECT_EQ(foldedRow(framed), 24) << "a blank row before a line of the frame";

    // Shades are no box lines: an empty field keeps its row.
    Screen shaded;
    for (int r = 1; r <= kRows; ++r) write(shaded, r, 1, "x");
    write(shaded, 1, 1, "\xB0\xB0");
    write(shaded, 7, 1, " ");
    EXPECT_EQ(foldedRow(shaded), 7);
}

TEST(Fold, NeverTheRowThePlayerTypesIn) {
    Screen screen;
    // With text in row 2 and the cursor in row 1, row 3 is the first blank row free to go.
    write(screen, 2, 5, "text");
    screen.cursorVisible = true;
    screen.cursorRow = 1;
    EXPECT_EQ(foldedRow(screen), 3);
    screen.cursorVisible = false;
    EXPECT_EQ(foldedRow(screen), 1) << "a hidden cursor marks no field";
}

TEST(Fold, WhereEveryRowHoldsTextTheRowWithTheLeastGoes) {
    Screen screen;
    for (int r = 1; r <= kRows; ++r) write(screen, r, 1, "abcdef");
    // Trailing blanks overwrite the old letters, leaving two characters against six elsewhere.
    write(screen, 9, 1, "ab    ");
    write(screen, 14, 1, "ab    ");
    EXPECT_EQ(foldedRow(screen), 9) << "the topmost of the least";
    screen.cursorVisible = true;
    screen.cursorRow = 9;
    EXPECT_EQ(foldedRow(screen), 14);
}

TEST(Fold, TheRowsBelowMoveUpWithTheCursorAndTheLastIsBlank) {
    Screen screen;
    for (int r = 1; r <= kRows; ++r)
        write(screen, r, 1, std::string(1, static_cast<char>('A' + r - 1)));
    // Marks one cell of the last row, to show that attributes move up with their glyphs.
    screen.at(25, 2).attribute = Attribute::make(14, 1, true);
    screen.cursorVisible = true;
    screen.cursorRow = 25;
    screen.cursorColumn = 7;
    const Screen folded = fold(screen, 2);
    EXPECT_EQ(folded.at(1, 1).glyph, 'A');
    // Row 3, the C, takes the place of row 2, and row 25, the Y, ends in row 24.
    EXPECT_EQ(folded.at(2, 1).glyph, 'C');
    EXPECT_EQ(folded.at(24, 1).glyph, 'Y');
    EXPECT_EQ(folded.at(24, 2).attribute, Attribute::make(14, 1, true));
    EXPECT_EQ(folded.row(25), std::string(kColumns, ' '));
    EXPECT_EQ(folded.cursorRow, 24);
    EXPECT_EQ(folded.cursorColumn, 7);
    // The cursor stands on the row left out itself and keeps its number; in the fold of row 2 it
    // was below and went from 25 to 24.
    EXPECT_EQ(fold(screen, 25).cursorRow, 25) << "above the row left out, nothing moves";
    EXPECT_EQ(fold(screen, 25).at(24, 1).glyph, 'X');
}

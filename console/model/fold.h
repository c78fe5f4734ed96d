#pragma once
// The screen in a window of 24 rows, one short of its 25: one row is left
// out, and the rows below it move up by one.
//
// Every screen of the game has a row the player can do without: the blank
// top row of the opening and the credits, the blank row under the start
// screen's frame, and on the score sheet and the ranking, which use every
// row, the top line of the frame, right under the players' numbers or the
// title. The rule finds it from the cells alone: the topmost blank row, or
// where there is none the topmost row of nothing but box lines; never the row
// of a visible cursor, where the player is typing. Such a row holds no text,
// so no field, die, score or prompt is ever left out; and typing changes only
// the field's own row, so the row left out stays put while the player types.
// Where every row held text (no screen of the game does), the row with the
// least of it goes.

#include "console/model/screen.h"

namespace poker::model {

// The row of `screen` that a 24-row window leaves out; of rows 1 to
// `lastRow` only, for a fold that must make room below them.
int foldedRow(const Screen& screen, int lastRow = kRows);

// Whether the player can do without `row` of `screen`: it holds only blanks
// and lines of box drawing.
bool canDoWithout(const Screen& screen, int row);

// `screen` as a 24-row window shows it, `row` left out: rows 1-24 of the
// result are what the window's rows show, row 25 is blank. The cursor moves
// with its row.
Screen fold(const Screen& screen, int row);

}  // namespace poker::model

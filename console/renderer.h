#pragma once
// What to write to a terminal so that it shows a Screen. Pure: the bytes
// depend only on the arguments, so tests feed them to a terminal emulator and
// look at its cells.
//
// The screen takes the top-left 25x80 cells of the window. Glyphs go out as
// the terminal's capabilities say (UTF-8, or its own character set and its
// line-drawing set), never as a control character, so whatever bytes the
// game put in a cell (a name read from a ranking file, say) can never reach
// the terminal as a command.

#include <string>

#include "console/capabilities.h"
#include "console/screen.h"

// Brings a terminal that shows `previous` to showing `next`: only the cells
// that differ, then the cursor. Without `previous` the window is cleared and
// everything drawn, as after a resize or when the terminal comes back from a
// suspension. Assumes nothing about the terminal's pen, nor about its cursor
// unless `previous` had it visible (a frame leaves it there). Only the first
// `rows` rows are drawn: a window of 24 rows shows a folded screen (see
// console/fold.h), whose row 25 has no place in it.
std::string renderFrame(const Screen* previous, const Screen& next, const Capabilities& terminal,
                        int rows = kRows);

// The whole window of `rows` x `columns` cleared, with the request to make it
// at least 80x24 centred in it, showing the current size.
std::string renderTooSmall(int rows, int columns);

// How the screen goes into a window of that size: whole from 80x25 on,
// folded to 24 rows at exactly 24, not at all in less. A size of 0 means the
// terminal does not know it, and then we draw as if it fits.
enum class WindowFit { whole, folded, tooSmall };
WindowFit windowFit(int rows, int columns);

/*
 * Turns a screen into the plain struct that the benchmarks hand to ncurses or write to a file as
 * raw bytes.
 */
#pragma once
// Our screens in the form the ncurses replay takes.

#include "console/model/cp437.h"
#include "console/model/screen.h"
#include "ncurses_replay.h"

namespace poker {

inline replay_screen toReplay(const model::Screen& screen) {
    replay_screen out{};
    for (int r = 1; r <= model::kRows; ++r) {
        for (int c = 1; c <= model::kColumns; ++c) {
            const model::Cell& cell = screen.at(r, c);
            // Screens count from 1, the array from 0: row 1, column 80 lands in cells[0][79].
            out.cells[r - 1][c - 1] = {
                static_cast<std::uint32_t>(model::cp437::codePoint(cell.glyph)),
                cell.attribute.value};
        }
    }
    // Still counted from 1, unlike the cells, and not clamped.
    out.cursor_row = screen.cursorRow;
    out.cursor_column = screen.cursorColumn;
    out.cursor_visible = screen.cursorVisible ? 1 : 0;
    return out;
}

}  // namespace poker

#include "console/model/fold.h"

namespace poker::model {

namespace {

bool isBlank(std::uint8_t glyph) {
    return glyph == ' ' || glyph == 0 || glyph == 255;
}

// Code page 437's single and double lines, their corners, tees and crosses.
bool isBoxLine(std::uint8_t glyph) {
    return glyph >= 0xB3 && glyph <= 0xDA;
}

// How much a player would miss without the row: nothing for a blank row,
// little for a line of a frame, and then the more, the more letters, digits,
// signs and pictures it holds.
int loss(const Screen& screen, int row) {
    int text = 0;
    bool lines = false;
    for (int column = 1; column <= kColumns; ++column) {
        const std::uint8_t glyph = screen.at(row, column).glyph;
        lines = lines || isBoxLine(glyph);
        text += !isBlank(glyph) && !isBoxLine(glyph);
    }
    return text > 0 ? 1 + text : lines ? 1 : 0;
}

}  // namespace

int foldedRow(const Screen& screen, int lastRow) {
    int best = 0, bestLoss = kColumns + 2;
    for (int row = 1; row <= lastRow; ++row) {
        if (screen.cursorVisible && row == screen.cursorRow) continue;
        const int lost = loss(screen, row);
        if (lost < bestLoss) {
            best = row;
            bestLoss = lost;
        }
        if (lost == 0) break;
    }
    return best;
}

bool canDoWithout(const Screen& screen, int row) {
    return loss(screen, row) <= 1;
}

Screen fold(const Screen& screen, int row) {
    Screen folded = screen;
    for (int r = row; r < kRows; ++r)
        for (int c = 1; c <= kColumns; ++c) folded.at(r, c) = screen.at(r + 1, c);
    for (int c = 1; c <= kColumns; ++c) folded.at(kRows, c) = Cell{};
    if (screen.cursorRow > row) --folded.cursorRow;
    return folded;
}

}  // namespace poker::model

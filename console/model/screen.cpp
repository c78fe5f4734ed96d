/*
 * Shifts the cell grid and reads glyphs out of it, leaving the cursor alone.
 */
#include "console/model/screen.h"

#include <algorithm>

namespace poker::model {

void Screen::scrollUp(Attribute attribute) {
    // Copying front to back is what lets the ranges overlap.
    std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
    std::fill(cells_.end() - kColumns, cells_.end(), Cell{' ', attribute});
}

std::string Screen::text(int row, int column, int length) const {
    std::string out;
    out.reserve(static_cast<std::size_t>(length));
    // Clipped at column 80: five cells from 78 give three bytes.
    for (int c = column; c < column + length && c <= kColumns; ++c)
        out += static_cast<char>(at(row, c).glyph);
    return out;
}

}  // namespace poker::model

#pragma once
// What a test expects to see: colours by name, glyphs by code, and a whole
// screen built cell by cell and compared with the one shown.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/color.h"
#include "console/model/screen.h"

namespace poker {

// A background as shown keeps three bits: Color::blue, not lightBlue.
inline model::Attribute color(console::Color foreground, console::Color background) {
    return model::Attribute::make(static_cast<int>(foreground), static_cast<int>(background),
                                  false);
}

inline std::string glyphs(std::initializer_list<int> codes) {
    std::string out;
    for (int code : codes) out += static_cast<char>(code);
    return out;
}

struct ExpectedScreen {
    model::Screen screen;
    explicit ExpectedScreen(model::Attribute blank) { screen.fill(blank); }
    void put(int row, int column, std::string_view text, model::Attribute attribute) {
        for (char ch : text)
            screen.at(row, column++) = model::Cell{static_cast<std::uint8_t>(ch), attribute};
    }
};

// Reports the first few cells that differ, not all 2000.
inline void expectSameCells(const model::Screen& actual, const model::Screen& expected) {
    int reported = 0;
    for (int row = 1; row <= model::kRows; ++row)
        for (int column = 1; column <= model::kColumns; ++column) {
            const model::Cell& got = actual.at(row, column);
            const model::Cell& want = expected.at(row, column);
            if (got == want) continue;
            ADD_FAILURE() << "cell " << row << "," << column << ": glyph " << int{got.glyph}
                          << " attribute " << int{got.attribute.value} << ", expected glyph "
                          << int{want.glyph} << " attribute " << int{want.attribute.value};
            if (++reported == 5) return;
        }
}

}  // namespace poker

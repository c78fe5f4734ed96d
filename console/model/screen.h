#pragma once
// The 25x80 text screen as the game sees it: one code page 437 byte and one
// colour attribute per cell, plus the cursor. This buffer is the truth; a
// terminal only ever shows a copy of it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace poker::model {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

// The attribute byte of a colour text screen: bits 0-3 foreground,
// bits 4-6 background, bit 7 blink.
struct Attribute {
    std::uint8_t value = 0x07;

    static constexpr Attribute make(int foreground, int background, bool blink) {
        return Attribute{static_cast<std::uint8_t>((foreground & 15) | ((background & 7) << 4) |
                                                   (blink ? 0x80 : 0))};
    }
    constexpr int foreground() const { return value & 15; }
    constexpr int background() const { return (value >> 4) & 7; }
    constexpr bool blink() const { return (value & 0x80) != 0; }
    friend constexpr bool operator==(Attribute, Attribute) = default;
};

struct Cell {
    std::uint8_t glyph = ' ';
    Attribute attribute;
    friend constexpr bool operator==(Cell, Cell) = default;
};

class Screen {
  public:
    Screen() { fill(Attribute{}); }

    // Rows and columns count from 1, as everywhere in the game.
    Cell& at(int row, int column) { return cells_[index(row, column)]; }
    const Cell& at(int row, int column) const { return cells_[index(row, column)]; }

    void fill(Attribute attribute) { cells_.fill(Cell{' ', attribute}); }
    // Moves rows 2-25 up by one and blanks row 25.
    void scrollUp(Attribute attribute);

    // The glyph bytes of `length` cells from (row, column): what tests read.
    std::string text(int row, int column, int length) const;
    std::string row(int row) const { return text(row, 1, kColumns); }

    int cursorRow = 1;
    int cursorColumn = 1;
    bool cursorVisible = false;

    friend bool operator==(const Screen&, const Screen&) = default;

  private:
    static int index(int row, int column) { return (row - 1) * kColumns + (column - 1); }
    std::array<Cell, std::size_t{kRows} * kColumns> cells_{};
};

}  // namespace poker::model

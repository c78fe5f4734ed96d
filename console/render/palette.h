#pragma once
// The colours of the text screen as the classic palette draws them, and where
// they fall in the 256-colour table that xterm defined and nearly every
// terminal with 256 colours copies.

#include <array>

namespace poker::render {

struct Rgb {
    int red = 0, green = 0, blue = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

// Colours 0-15 of the text screen: black, blue, green, cyan, red, magenta,
// brown, light grey, then their bright forms.
inline constexpr std::array<Rgb, 16> kClassicPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// ANSI numbers its eight colours red-first, the text screen blue-first: the
// ANSI number of each of the text screen's first eight.
inline constexpr std::array<int, 8> kAnsiOfVga = {
    0,  // black
    4,  // blue
    2,  // green
    6,  // cyan
    1,  // red
    5,  // magenta
    3,  // brown: ANSI's yellow, which most palettes draw dark
    7,  // light grey: ANSI's white
};

// The entry of the 256-colour table nearest to text-screen colour `color`
// (0-15). Only the fixed part of the table, 16-255, is chosen from: entries
// 0-15 are the terminal's theme, which is what we must not depend on.
int nearestOf256(int color);

// What entry `index` (16-255) of the 256-colour table shows: a 6x6x6 cube,
// then a ramp of 24 greys.
Rgb rgbOf256(int index);

}  // namespace poker::render

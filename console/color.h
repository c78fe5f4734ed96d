#pragma once
// The sixteen colours of the classic text-mode palette, numbered as the
// console has always taken them, and blinking text.

namespace poker::console {

enum class Color : int {
    black = 0,
    blue = 1,
    green = 2,
    cyan = 3,
    red = 4,
    magenta = 5,
    brown = 6,
    white = 7,  // the light grey of ordinary text
    gray = 8,
    lightBlue = 9,
    lightGreen = 10,
    lightCyan = 11,
    lightRed = 12,
    lightMagenta = 13,
    yellow = 14,
    brightWhite = 15,
};

// A foreground of one of the sixteen that blinks: the colour's number plus
// 16, as the console has always taken blinking text (31 is bright white,
// blinking). Only a foreground blinks.
constexpr Color blinking(Color color) {
    return static_cast<Color>(static_cast<int>(color) + 16);
}

}  // namespace poker::console

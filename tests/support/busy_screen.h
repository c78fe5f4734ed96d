#pragma once
// A screen that makes a renderer work hardest: every glyph, and colours and
// blink changing from cell to cell. Shared by the renderer's tests and its benchmark.

#include <cstdint>

#include "console/model/screen.h"

inline Screen busyScreen() {
    Screen s;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c)
            s.at(r, c) = Cell{static_cast<std::uint8_t>((r * kColumns + c) % 256),
                              Attribute::make((r + c) % 16, (r * 3 + c) % 8, c % 7 == 0)};
    return s;
}

#pragma once
// A screen that makes a renderer work hardest: every glyph, and colours and
// blink changing from cell to cell. Shared by the renderer's tests and its benchmark.

#include <cstdint>

#include "console/model/screen.h"

namespace poker {

inline model::Screen busyScreen() {
    model::Screen s;
    for (int r = 1; r <= model::kRows; ++r)
        for (int c = 1; c <= model::kColumns; ++c)
            s.at(r, c) =
                model::Cell{static_cast<std::uint8_t>((r * model::kColumns + c) % 256),
                            model::Attribute::make((r + c) % 16, (r * 3 + c) % 8, c % 7 == 0)};
    return s;
}

}  // namespace poker

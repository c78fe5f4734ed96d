#pragma once
// A picture of what a terminal emulator shows, as SVG: each cell's background
// in its colour, the glyphs as text in a monospace font at fixed cell
// positions, blinking glyphs and the cursor blinking. The same cells always
// give the same bytes, so a picture changes only when the screen does.

#include <string>
#include <string_view>

#include "support/emulator.h"

namespace poker {

std::string svgPicture(const Emulator& emulator, std::string_view title);

}  // namespace poker

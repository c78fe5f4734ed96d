/*
 * Computes entries of the 256-colour table by arithmetic and, at compile time, searches them for
 * the closest to each classic colour, leaving one array read per lookup.
 */
#include "console/render/palette.h"

#include <array>

namespace poker::render {

namespace {

constexpr int kCubeLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

constexpr Rgb entryOf256(int index) {
    if (index >= 232) {
        // Runs from 8 at 232 to 238 at 255, so pure black and white come only from the cube.
        const int grey = 8 + 10 * (index - 232);
        return {grey, grey, grey};
    }
    const int cube = index - 16;
    // Base-6 digits, red highest: 208 leaves 192, digits 5, 2, 0, so FF 87 00.
    return {kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
}

constexpr int distanceSquared(Rgb a, Rgb b) {
    const int r = a.red - b.red, g = a.green - b.green, bl = a.blue - b.blue;
    return r * r + g * g + bl * bl;
}

// Worked out by the compiler: the program does not spend its start on it.
constexpr std::array<int, 16> nearestTable() {
    std::array<int, 16> table{};
    for (int color = 0; color < 16; ++color) {
        int best = 16;
        // On a tie the strict comparison keeps the lower index.
        for (int index = 17; index < 256; ++index)
            if (distanceSquared(entryOf256(index), kClassicPalette[color]) <
                distanceSquared(entryOf256(best), kClassicPalette[color]))
                best = index;
        table[color] = best;
    }
    return table;
}
constexpr std::array<int, 16> kNearest = nearestTable();

}  // namespace

Rgb rgbOf256(int index) {
    return entryOf256(index);
}

int nearestOf256(int color) {
    // The mask keeps the subscript within 0-15: 16 reads entry 0.
    return kNearest[color & 15];
}

}  // namespace poker::render

/*
 * Matches the 16 classic colours to entries of the 256-colour palette by squared RGB distance, in
 * a table built on the first call and kept.
 */
#include "console/palette.h"

#include <array>

namespace {

constexpr int kCubeLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

int distanceSquared(Rgb a, Rgb b) {
    const int r = a.red - b.red, g = a.green - b.green, bl = a.blue - b.blue;
    return r * r + g * g + bl * bl;
}

std::array<int, 16> nearestTable() {
    std::array<int, 16> table{};
    for (int colour = 0; colour < 16; ++colour) {
        // Entries 0-15 are left out because terminals let users redefine them; on a tie the lower
        // index stays.
        int best = 16;
        for (int index = 17; index < 256; ++index)
            if (distanceSquared(rgbOf256(index), kClassicPalette[colour]) <
                distanceSquared(rgbOf256(best), kClassicPalette[colour]))
                best = index;
        table[colour] = best;
    }
    return table;
}

}  // namespace

Rgb rgbOf256(int index) {
    if (index >= 232) {
        const int grey = 8 + 10 * (index - 232);
        return {grey, grey, grey};
    }
    // Needs an index of at least 16. The digits in base 6 are red, green and blue: 130 gives 114,
    // digits 3, 1, 0, so AF 5F 00.
    const int cube = index - 16;
    return {kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
}

int nearestOf256(int colour) {
    static const std::array<int, 16> table = nearestTable();
    return table[colour & 15];
}

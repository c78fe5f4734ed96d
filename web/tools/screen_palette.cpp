// Prints the classic palette in ANSI's order, as a JSON array of CSS colours,
// for the page to set its emulator's sixteen colours from the same table the
// renderer uses.

#include <cstdio>
#include <string>

#include "console/render/palette.h"

int main() {
    using namespace poker::render;
    std::string json = "[";
    for (int ansi = 0; ansi < 16; ++ansi) {
        int vga = 0;
        while (kAnsiOfVga[static_cast<std::size_t>(vga)] != ansi % 8) ++vga;
        const Rgb& rgb = kClassicPalette[static_cast<std::size_t>(vga + ansi / 8 * 8)];
        char colour[16];
        std::snprintf(colour, sizeof colour, "\"#%02x%02x%02x\"", rgb.red, rgb.green, rgb.blue);
        if (ansi > 0) json += ", ";
        json += colour;
    }
    json += "]\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}

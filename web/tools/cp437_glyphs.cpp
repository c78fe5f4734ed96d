// Prints every glyph of code page 437 as UTF-8, for the build to take the
// font's glyphs from the same table the renderer uses.

#include <cstdio>
#include <string>

#include "console/model/cp437.h"

int main() {
    std::string all;
    for (int code = 0; code < 256; ++code)
        all += poker::model::cp437::utf8(static_cast<std::uint8_t>(code));
    all += '\n';  // the line must end to be printed
    std::fputs(all.c_str(), stdout);
    return 0;
}

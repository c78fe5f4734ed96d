/*
 * Turns the emulator's character grid into one SVG string. Cells are read by 1-based row and
 * column, and their colours become #rrggbb strings that serve for comparing, counting and grouping
 * as well as for output. SVG paints later elements over earlier ones, so the order matters: the
 * commonest background under everything, then in each row the differing backgrounds before the
 * glyphs, and the cursor last.
 */
#include "svg_picture.h"

#include <map>
#include <tuple>
#include <vector>

namespace poker {

namespace {

// The proportions of the 9x16 cells of a colour text screen, a little taller
// so that a monospace font's box drawing joins from row to row.
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 18;
constexpr int kFontSize = 15;
// Measured from the top of a cell: row 1 has its baseline at y 14, which leaves 4 of the 18 units
// for descenders.
constexpr int kBaseline = 14;
constexpr int kCursorHeight = 2;

// Cells the program never painted have the terminal's own colours; the
// classic screen's are light grey on black.
constexpr const char* kDefaultForeground = "#aaaaaa";
constexpr const char* kDefaultBackground = "#000000";

// Only a direct RGB colour is spelled out; default and indexed ones become the default that the
// foreground flag picks.
std::string hex(const Emulator::Color& color, bool foreground) {
    if (color.isDefault || color.indexed)
        return foreground ? kDefaultForeground : kDefaultBackground;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "#";
    for (int part : {color.red, color.green, color.blue}) {
        // Both digits are written even when the first is zero: 170 gives aa, 5 gives 05.
        out += kDigits[(part >> 4) & 15];
        out += kDigits[part & 15];
    }
    return out;
}

// The first byte tells the length and each later byte carries six bits: U+2500 becomes E2 94 80.
// The code point must be valid, as surrogates and values above U+10FFFF are not checked.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendEscaped(std::string& out, char32_t c) {
    switch (c) {
        case U'&':
            out += "&amp;";
            break;
        case U'<':
            out += "&lt;";
            break;
        case U'>':
            out += "&gt;";
            break;
        case U'"':
            out += "&quot;";
            break;
        default:
            appendUtf8(out, c);
    }
}

// Each byte counts as one code point, so plain ASCII passes through unchanged. The step through
// unsigned char keeps a negative char from turning into a huge char32_t.
void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) appendEscaped(out, static_cast<char32_t>(static_cast<unsigned char>(c)));
}

bool isBlank(char32_t c) {
    return c == U' ' || c == U'\u00a0' || c == 0;
}

// The background most cells have, painted once under the whole picture.
std::string commonBackground(const Emulator& emulator) {
    std::map<std::string, int> cells;
    for (int row = 1; row <= emulator.rows(); ++row)
        for (int column = 1; column <= emulator.columns(); ++column)
            ++cells[hex(emulator.at(row, column).background, false)];
    // Stays the answer for a screen without cells. On a tie the colour that sorts first wins,
    // because the map is walked in order and only a larger count replaces it.
    std::string common = kDefaultBackground;
    int most = 0;
    for (const auto& [color, count] : cells)
        if (count > most) {
            common = color;
            most = count;
        }
    return common;
}

}  // namespace

std::string svgPicture(const Emulator& emulator, std::string_view title) {
    const int width = emulator.columns() * kCellWidth;
    const int height = emulator.rows() * kCellHeight;
    const std::string w = std::to_string(width), h = std::to_string(height);

    std::string out;
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + " " + h + "\" role=\"img\">\n";
    out += "<title>";
    appendEscaped(out, title);
    out += "</title>\n";
    out +=
        "<style>text{font-family:'DejaVu Sans Mono','Liberation Mono',Menlo,Consolas,"
        "monospace;font-size:";
    out += std::to_string(kFontSize);
    out +=
        "px}"
        "rect{shape-rendering:crispEdges}"
        ".blink{animation:blink 1s step-end infinite}"
        "@keyframes blink{50%{opacity:0}}"
        "</style>\n";
    const std::string base = commonBackground(emulator);
    out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + base + "\"/>\n";

    for (int row = 1; row <= emulator.rows(); ++row) {
        const std::string y = std::to_string((row - 1) * kCellHeight);
        // Backgrounds, a rectangle for each run of one colour.
        for (int column = 1; column <= emulator.columns();) {
            const std::string color = hex(emulator.at(row, column).background, false);
            // One past the run's last cell: a run over columns 3 to 5 ends at 6, giving x 18 and
            // width 27.
            int end = column + 1;
            while (end <= emulator.columns() &&
                   hex(emulator.at(row, end).background, false) == color)
                ++end;
            if (color != base) {
                out += "<rect x=\"" + std::to_string((column - 1) * kCellWidth);
                out += "\" y=\"" + y;
                out += "\" width=\"" + std::to_string((end - column) * kCellWidth);
                out += "\" height=\"" + std::to_string(kCellHeight);
                out += "\" fill=\"" + color;
                out += "\"/>\n";
            }
            // The loop header has no step; end is at least column + 1, so this always moves on.
            column = end;
        }
        // Glyphs, one text for each colour of the row, every glyph at its cell.
        std::map<std::tuple<std::string, bool>, std::vector<std::pair<int, char32_t>>> runs;
        for (int column = 1; column <= emulator.columns(); ++column) {
            const Emulator::Glyph glyph = emulator.at(row, column);
            if (isBlank(glyph.character)) continue;
            // Columns are added left to right, and the map's sorted keys fix the order of the text
            // elements.
            runs[{hex(glyph.foreground, true), glyph.blink}].push_back({column, glyph.character});
        }
        const std::string baseline = std::to_string((row - 1) * kCellHeight + kBaseline);
        for (const auto& [key, glyphs] : runs) {
            const auto& [color, blink] = key;
            out += "<text x=\"";
            // One x for each glyph, so the font's own advance widths cannot shift the columns.
            // Blanks were left out above, which keeps positions and characters paired one to one.
            for (std::size_t i = 0; i < glyphs.size(); ++i) {
                if (i > 0) out += ' ';
                out += std::to_string((glyphs[i].first - 1) * kCellWidth);
            }
            out += "\" y=\"" + baseline;
            out += "\" fill=\"" + color;
            out += '"';
            if (blink) out += " class=\"blink\"";
            out += '>';
            for (const auto& glyph : glyphs) appendEscaped(out, glyph.second);
            out += "</text>\n";
        }
    }

    if (emulator.cursorVisible()) {
        const int row = emulator.cursorRow(), column = emulator.cursorColumn();
        // The bottom two units of the cell: for row 1 the bar starts at y 16.
        out += "<rect x=\"" + std::to_string((column - 1) * kCellWidth) + "\" y=\"" +
               std::to_string(row * kCellHeight - kCursorHeight) + "\" width=\"" +
               std::to_string(kCellWidth) + "\" height=\"" + std::to_string(kCursorHeight) +
               "\" fill=\"" + hex(emulator.at(row, column).foreground, true) +
               "\" class=\"blink\"/>\n";
    }
    out += "</svg>\n";
    return out;
}

}  // namespace poker

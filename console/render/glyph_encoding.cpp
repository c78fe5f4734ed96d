#include "console/render/glyph_encoding.h"

#include <algorithm>
#include <string_view>

#include "console/model/cp437.h"

namespace poker::render {

namespace {

// The glyphs of the page that the VT100 line-drawing set (or its later
// extensions that terminfo names) can show, by the VT100 character that asks
// for them. The double and mixed lines have no set of their own on these
// terminals; the single line is the nearest. The shades become the
// checkerboard, the arrows and triangles the set's arrows.
struct LineGlyph {
    std::uint8_t code;
    char vt100;
};
constexpr LineGlyph kLineGlyphs[] = {
    // Single lines: corners, tees, cross, rules.
    {0xDA, 'l'},
    {0xBF, 'k'},
    {0xC0, 'm'},
    {0xD9, 'j'},
    {0xC3, 't'},
    {0xB4, 'u'},
    {0xC2, 'w'},
    {0xC1, 'v'},
    {0xC5, 'n'},
    {0xC4, 'q'},
    {0xB3, 'x'},
    // Double lines, and single meeting double.
    {0xC9, 'l'},
    {0xD5, 'l'},
    {0xD6, 'l'},
    {0xBB, 'k'},
    {0xB8, 'k'},
    {0xB7, 'k'},
    {0xC8, 'm'},
    {0xD4, 'm'},
    {0xD3, 'm'},
    {0xBC, 'j'},
    {0xBE, 'j'},
    {0xBD, 'j'},
    {0xCC, 't'},
    {0xC6, 't'},
    {0xC7, 't'},
    {0xB9, 'u'},
    {0xB5, 'u'},
    {0xB6, 'u'},
    {0xCB, 'w'},
    {0xD1, 'w'},
    {0xD2, 'w'},
    {0xCA, 'v'},
    {0xCF, 'v'},
    {0xD0, 'v'},
    {0xCE, 'n'},
    {0xD8, 'n'},
    {0xD7, 'n'},
    {0xCD, 'q'},
    {0xBA, 'x'},
    // Shades and the full block.
    {0xB0, 'a'},
    {0xB1, 'a'},
    {0xB2, 'a'},
    {0xDB, '0'},
    // Diamond, degree, plus-minus, bullets, comparisons, pi, pound.
    {0x04, '`'},
    {0xF8, 'f'},
    {0xF1, 'g'},
    {0x07, '~'},
    {0xF9, '~'},
    {0xFA, '~'},
    {0xF3, 'y'},
    {0xF2, 'z'},
    {0xE3, '{'},
    {0x9C, '}'},
    // Arrows, and the triangles that point the same way.
    {0x1A, '+'},
    {0x10, '+'},
    {0x1B, ','},
    {0x11, ','},
    {0x18, '-'},
    {0x1E, '-'},
    {0x19, '.'},
    {0x1F, '.'},
};

// The plain ASCII stand-in of every glyph, sixteen to a row, 0x00 to 0xFF:
// letters without their accents, lines as + - |, and for the rest the
// stand-ins ncurses uses where a terminal lacks a line-drawing character
// (":" for the shades, "'" for the degree sign, "<" for the left arrow).
constexpr std::string_view kAscii =
    " oo****oooooodd*"  // 0x00 faces, suits, bullets, notes, sun
    "><|!PS-|^v><L-^v"  // 0x10 triangles, arrows, marks
    " !\"#$%&'()*+,-./"
    "0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"   // 0x80 accented letters
    "EaAooouuyOUcLYPf"   // 0x90 accented letters, currency
    "aiounNao?--//!<>"   // 0xA0 accented letters, ordinals, fractions, quotes
    "::#|++++++|+++++"   // 0xB0 shades, lines
    "++++-+++++++++=+"   // 0xC0 lines
    "+++++++++++#####"   // 0xD0 lines, blocks
    "aBGpSsutFOOd8fen"   // 0xE0 Greek, infinity
    "=+><()/~'..vn2# ";  // 0xF0 mathematics, no-break space
static_assert(kAscii.size() == 256);

}  // namespace

LineDrawing xtermLineDrawing() {
    return {"``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0", "\x1b(B", ""};
}

void GlyphEncoding::setBytes(std::uint8_t code, std::string_view bytes) {
    std::array<char, 4>& slot = bytes_[code];
    const std::size_t length = std::min(bytes.size(), kLength);
    std::copy_n(bytes.data(), length, slot.data());
    slot[kLength] = static_cast<char>(length);
}

GlyphEncoding GlyphEncoding::utf8() {
    // Built once: every terminal's capabilities start from it.
    static const GlyphEncoding built = [] {
        GlyphEncoding encoding;
        for (int code = 0; code < 256; ++code) {
            encoding.setBytes(static_cast<std::uint8_t>(code),
                              model::cp437::utf8(static_cast<std::uint8_t>(code)));
            encoding.plain_[code] = kAscii[code];
        }
        return encoding;
    }();
    return built;
}

GlyphEncoding GlyphEncoding::forCharset(const model::Charset& charset, const LineDrawing& lines) {
    if (charset.utf8) return utf8();
    GlyphEncoding encoding;
    encoding.utf8_ = false;

    // What the terminal takes for each VT100 line-drawing character, where
    // that is a byte it can show.
    std::array<char, 128> terminalByte{};
    const bool usable = !lines.enter.empty() && !lines.leave.empty();
    for (std::size_t i = 0; usable && i + 1 < lines.pairs.size(); i += 2) {
        const auto vt100 = static_cast<unsigned char>(lines.pairs[i]);
        const auto shown = static_cast<unsigned char>(lines.pairs[i + 1]);
        if (vt100 < 128 && !model::isControl(shown)) terminalByte[vt100] = static_cast<char>(shown);
    }

    for (int code = 0; code < 256; ++code) {
        const auto glyph = static_cast<std::uint8_t>(code);
        const unsigned char own = code == 0 ? ' ' : charset.byteFor(model::cp437::codePoint(glyph));
        // The stand-in must be a byte the set shows as itself.
        const char ascii = charset.characters[static_cast<unsigned char>(kAscii[code])] ==
                                   static_cast<char32_t>(kAscii[code])
                               ? kAscii[code]
                               : '?';
        encoding.plain_[code] = own ? static_cast<char>(own) : ascii;
        if (own) {
            encoding.setBytes(glyph, std::string(1, static_cast<char>(own)));
            continue;
        }
        char line = 0;
        for (const LineGlyph& entry : kLineGlyphs)
            if (entry.code == glyph) line = terminalByte[static_cast<unsigned char>(entry.vt100)];
        if (line) {
            encoding.setBytes(glyph, std::string(1, line));
            encoding.lineDrawing_[code] = true;
        } else {
            encoding.setBytes(glyph, std::string(1, ascii));
        }
    }
    if (encoding.usesLineDrawing()) {
        encoding.enter_ = lines.enter;
        encoding.leave_ = lines.leave;
        encoding.enable_ = lines.enable;
    }
    return encoding;
}

std::string GlyphEncoding::plainText(std::string_view text) const {
    if (utf8_) return model::cp437::toUtf8(text);
    std::string out;
    for (char c : text) out += plain_[static_cast<unsigned char>(c)];
    return out;
}

}  // namespace poker::render

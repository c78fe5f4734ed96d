#include "console/model/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace poker::model::cp437 {
namespace {

// Sixteen codes to a row, 0x00 to 0xFF. Codes 1-31 and 127 are the pictures
// the PC showed for them, not the control characters of ASCII; 0 and 255 look
// blank (255 is the no-break space).
// clang-format off
constexpr char32_t kGlyphs[256] = {
    // 0x00
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    // 0x10
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20-0x7E: ASCII as it is
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80: accented letters and currency
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 0xB0: shades, then the single and double box lines
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0: Greek and mathematics
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0',
};
// clang-format on

// Look-alikes a keyboard may produce for a glyph of the page: the Greek beta
// and mu for the German sharp s and the micro sign, the ohm sign for omega.
constexpr std::pair<char32_t, std::uint8_t> kAliases[] = {
    {U'β', 0xE1},
    {U'μ', 0xE6},
    {U'Ω', 0xEA},
};

struct Tables {
    std::array<std::string, 256> utf8;
    // Code points of codes 1-255 with their code, sorted for lookup.
    std::array<std::pair<char32_t, std::uint8_t>, 255 + std::size(kAliases)> reverse;

    Tables() {
        for (int code = 0; code < 256; ++code) appendUtf8(utf8[code], kGlyphs[code]);
        std::size_t n = 0;
        for (int code = 1; code < 256; ++code)
            reverse[n++] = {kGlyphs[code], static_cast<std::uint8_t>(code)};
        for (const auto& alias : kAliases) reverse[n++] = alias;
        std::sort(reverse.begin(), reverse.end());
    }
};

const Tables& tables() {
    static const Tables instance;
    return instance;
}

}  // namespace

char32_t codePoint(std::uint8_t code) {
    return kGlyphs[code];
}

std::string_view utf8(std::uint8_t code) {
    return tables().utf8[code];
}

std::optional<std::uint8_t> fromCodePoint(char32_t point) {
    const auto& reverse = tables().reverse;
    auto it = std::lower_bound(reverse.begin(), reverse.end(), point,
                               [](const auto& entry, char32_t p) { return entry.first < p; });
    if (it == reverse.end() || it->first != point) return std::nullopt;
    return it->second;
}

std::string toUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) out += utf8(static_cast<std::uint8_t>(ch));
    return out;
}

void appendUtf8(std::string& out, char32_t point) {
    const auto byte = [&out](char32_t b) { out += static_cast<char>(b); };
    if (point < 0x80) {
        byte(point);
    } else if (point < 0x800) {
        byte(0xC0 | (point >> 6));
        byte(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        byte(0xE0 | (point >> 12));
        byte(0x80 | ((point >> 6) & 0x3F));
        byte(0x80 | (point & 0x3F));
    } else {
        byte(0xF0 | (point >> 18));
        byte(0x80 | ((point >> 12) & 0x3F));
        byte(0x80 | ((point >> 6) & 0x3F));
        byte(0x80 | (point & 0x3F));
    }
}

}  // namespace poker::model::cp437

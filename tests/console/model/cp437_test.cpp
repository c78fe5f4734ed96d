/*
 * Checks the mapping between code page 437 bytes, Unicode code points and UTF-8 text. decodeOne
 * turns the UTF-8 back into a code point on its own, so the two forms are compared with each other
 * over all 256 codes. Further tests check the way back from character to code, a list of fixed
 * glyphs, and whole strings.
 */
#include "console/model/cp437.h"

#include <gtest/gtest.h>

#include <set>

using namespace poker;
using namespace poker::model;

namespace {

// Decodes one well-formed UTF-8 character, or 0 when `text` is not exactly one.
char32_t decodeOne(std::string_view text) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    // 0x80 to 0xBF only continue a character, so as a first byte they get length 0 and are
    // refused.
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC0 ? 2
                                              : 0;
    if (length == 0 || text.size() != length) return 0;
    // The mask keeps the lead byte's payload: for three bytes 0x7F >> 3 is 0x0F, so 0xE2 gives 2.
    // A single byte is taken whole, as the mask would cut its top bit.
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        // Each further byte adds six bits. For ░, E2 96 91, the value goes 2, 0x96, 0x2591.
        point = (point << 6) | (next & 0x3F);
    }
    return point;
}

}  // namespace

TEST(Cp437, EveryCodeIsOneVisibleCharacterAndNoneIsAControl) {
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        const auto byte = static_cast<std::uint8_t>(code);
        const char32_t point = decodeOne(cp437::utf8(byte));
        EXPECT_EQ(point, cp437::codePoint(byte));
        // Also catches the 0 that decodeOne returns for malformed text.
        EXPECT_GE(point, U' ');
        EXPECT_NE(point, U'\x7f');
        EXPECT_FALSE(point >= 0x80 && point <= 0x9F) << "a C1 control";
    }
}

TEST(Cp437, CodesAndCharactersMapBothWays) {
    std::set<char32_t> seen;
    // Starts at 1 because codes 0 and 32 are both drawn as a space, and a space maps back to 32.
    for (int code = 1; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        EXPECT_TRUE(seen.insert(cp437::codePoint(byte)).second)
            << "two codes share a glyph: " << code;
        EXPECT_EQ(cp437::fromCodePoint(cp437::codePoint(byte)), byte) << code;
    }
    EXPECT_EQ(cp437::fromCodePoint(U' '), 32) << "a blank is 32, not the blank-looking 0";
    // This holds one way only: code 0xE1 itself gives ß.
    EXPECT_EQ(cp437::fromCodePoint(U'β'), 0xE1) << "the beta a keyboard gives for sharp s";
    EXPECT_EQ(cp437::fromCodePoint(U'€'), std::nullopt);
    EXPECT_EQ(cp437::fromCodePoint(U'\x1b'), std::nullopt);
}

TEST(Cp437, GlyphsTheGameDrawsWith) {
    const struct {
        int code;
        char32_t glyph;
    } cases[] = {
        {0, U' '},   {1, U'☺'},   {4, U'♦'},   {7, U'•'},   {13, U'♪'},  {17, U'◄'},
        {27, U'←'},  {127, U'⌂'}, {133, U'à'}, {138, U'è'}, {141, U'ì'}, {149, U'ò'},
        {151, U'ù'}, {155, U'¢'}, {176, U'░'}, {179, U'│'}, {180, U'┤'}, {191, U'┐'},
        {192, U'└'}, {193, U'┴'}, {194, U'┬'}, {195, U'├'}, {196, U'─'}, {197, U'┼'},
        {217, U'┘'}, {218, U'┌'}, {219, U'█'}, {225, U'ß'}, {254, U'■'}, {255, U'\u00A0'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp437::codePoint(static_cast<std::uint8_t>(c.code)), c.glyph) << c.code;
}

TEST(Cp437, ByteStringsBecomeUtf8GlyphByGlyph) {
    EXPECT_EQ(cp437::toUtf8("\x01 ok\xc4\x1b"), "☺ ok─←");
    // The length is passed because a plain literal would end at the zero byte.
    EXPECT_EQ(cp437::toUtf8(std::string_view("a\0b", 3)), "a b");
}

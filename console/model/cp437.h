#pragma once
// Code page 437, the character set of the game's screen: every one of its 256
// codes is a visible glyph, control codes included. A terminal only speaks
// Unicode, so each cell is shown as the glyph's UTF-8 text, and a character
// typed as UTF-8 is turned back into its code where the page has it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace poker::model::cp437 {

// The Unicode code point shown for `code`. Code 0 shows as a blank; no code
// ever maps to a control character.
char32_t codePoint(std::uint8_t code);

// The UTF-8 text of the glyph of `code` (one to three bytes).
std::string_view utf8(std::uint8_t code);

// The code that shows as `point`, if the page has one. A blank is 32, never 0.
std::optional<std::uint8_t> fromCodePoint(char32_t point);

// A whole byte string of the game as UTF-8 text, glyph by glyph.
std::string toUtf8(std::string_view text);

// Appends the UTF-8 encoding of `point` to `out`.
void appendUtf8(std::string& out, char32_t point);

}  // namespace poker::model::cp437

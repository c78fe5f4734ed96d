#pragma once
// How each code page 437 glyph of the screen goes out to the terminal: as
// UTF-8 where the terminal reads it; elsewhere as the glyph's own byte in the
// terminal's character set, or through the terminal's line-drawing set
// (terminfo's acsc, smacs and rmacs), or as the nearest plain ASCII, in that
// order. Whatever the set, no glyph ever goes out as a byte the terminal
// would read as a control.

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/model/charset.h"

namespace poker::render {

// A terminal's line-drawing set, as terminfo describes it.
struct LineDrawing {
    // acsc: pairs of a VT100 line-drawing character and the byte the terminal
    // takes for it while the set is on.
    std::string pairs;
    std::string enter;   // smacs
    std::string leave;   // rmacs
    std::string enable;  // enacs: once, before the set is first used
};

// What xterm does, which is what we assume of a terminal terminfo does not know.
LineDrawing xtermLineDrawing();

class GlyphEncoding {
  public:
    // Every glyph as UTF-8.
    static GlyphEncoding utf8();
    // For a terminal that reads `charset` (not UTF-8) and has `lines`.
    static GlyphEncoding forCharset(const model::Charset& charset, const LineDrawing& lines);

    // The bytes of glyph `code`; sent between enterLineDrawing() and
    // leaveLineDrawing() when inLineDrawing(code).
    std::string_view bytes(std::uint8_t code) const {
        return std::string_view(bytes_[code].data(), bytes_[code][kLength]);
    }
    bool inLineDrawing(std::uint8_t code) const { return lineDrawing_[code]; }
    bool usesLineDrawing() const { return lineDrawing_.any(); }
    const std::string& enterLineDrawing() const { return enter_; }
    const std::string& leaveLineDrawing() const { return leave_; }
    const std::string& enableLineDrawing() const { return enable_; }

    // A text of the game (a message after the terminal was handed back) in
    // the terminal's set, without the line-drawing set.
    std::string plainText(std::string_view text) const;

  private:
    // At most three bytes a glyph (UTF-8 of the page's glyphs), their count
    // in the last: kept in place, so that the terminal's capabilities stay
    // small and cheap to copy.
    static constexpr std::size_t kLength = 3;
    void setBytes(std::uint8_t code, std::string_view bytes);
    std::array<std::array<char, 4>, 256> bytes_{};
    std::array<char, 256> plain_{};  // the text form of each glyph, without line drawing
    std::bitset<256> lineDrawing_;
    std::string enter_, leave_, enable_;
    bool utf8_ = true;
};

}  // namespace poker::render

#pragma once
// The code page 437 glyphs the screens are drawn with, by the names of what
// they look like, and the picture of the Enter key that every "go on" prompt shows.

namespace poker {

namespace glyph {
inline constexpr char horizontal = '\xC4';    // ─
inline constexpr char vertical = '\xB3';      // │
inline constexpr char topLeft = '\xDA';       // ┌
inline constexpr char topRight = '\xBF';      // ┐
inline constexpr char bottomLeft = '\xC0';    // └
inline constexpr char bottomRight = '\xD9';   // ┘
inline constexpr char teeRight = '\xC3';      // ├
inline constexpr char teeLeft = '\xB4';       // ┤
inline constexpr char teeDown = '\xC2';       // ┬
inline constexpr char teeUp = '\xC1';         // ┴
inline constexpr char cross = '\xC5';         // ┼
inline constexpr char leftTriangle = '\x11';  // the arrow of the Enter key picture
}  // namespace glyph

// " PREMERE " and the Enter key, ◄─┘, then a blank: 13 characters.
inline constexpr char kEnterPrompt[] = " PREMERE \x11\xC4\xD9 ";

}  // namespace poker

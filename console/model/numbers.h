#pragma once
// How the game turns numbers into text and text into numbers. Every value is
// a single-precision number; texts are code page 437 byte strings.

#include <string>
#include <string_view>

namespace poker::model {

// Shortest decimal text (at most 7 significant digits), a leading blank for
// zero and above, "-" below zero, no zero before the point: 12 -> " 12", 0.5 -> " .5".
std::string numberText(float x);

// numberText without the blank that stands for the sign of zero and above:
// the digits a field or a cell shows, 7 -> "7", 0.5 -> ".5".
std::string digitsOf(float x);

// Skips blanks, tabs, CR and LF anywhere (also between digits), then reads an
// optional sign, digits and at most one point. No digits gives 0.
float valueOf(std::string_view text);

// The fixed-width formats "##", "###" and "+##"; a number that does not fit
// is printed whole after a "%".
std::string formatUsing(std::string_view format, float x);

// Rounds halves to the even neighbour, as wherever a value becomes a row,
// column, count or index.
int roundHalfEven(float x);

}  // namespace poker::model

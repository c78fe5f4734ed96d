#pragma once
// The game's two constant tables and the mark of a used score sheet cell.

#include <string>

#include "game/one_based.h"
#include "game/state.h"

namespace poker {

// Category number right-aligned in two columns, a blank, the name: 11 characters.
inline const OneBased<std::string, kSheetCategories> categoryLabels{{
    " 1         ",
    " 2         ",
    " 3         ",
    " 4         ",
    " 5         ",
    " 6         ",
    " 7 TRIS    ",
    " 8 POKER   ",
    " 9 FULL    ",
    "10 MINIMA  ",
    "11 MASSIMA ",
    "12 D.COPPIA",
    "13 YATZEE  ",
}};

// As wide as a label, so that printing it over a label blanks it whole.
inline const std::string usedMark(11, ' ');

// Three rows of five characters per face; a pip is an "A".
inline const OneBased<OneBased<std::string, 3>, 6> faceRows{{{
    {{"     ", "  A  ", "     "}},
    {{"A    ", "     ", "    A"}},
    {{"A    ", "  A  ", "    A"}},
    {{"A   A", "     ", "A   A"}},
    {{"A   A", "  A  ", "A   A"}},
    {{"A   A", "A   A", "A   A"}},
}}};

}  // namespace poker

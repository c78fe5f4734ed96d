#pragma once
// The two backgrounds the game's screens ask for by one colour and show as
// another: a background keeps three bits, so a bright colour shows as its
// dark half. The numbers asked for are the ones the game has always used.

#include "console/color.h"

namespace poker {

// Behind the credits and the start screen, and on the sheet behind the
// labels, the dice and the last prompt: asked for as light blue (9), shown
// as blue (1).
inline constexpr console::Color kBlueBackground = console::Color::lightBlue;
// Behind the winners' totals: asked for as light red (12), shown as red (4).
inline constexpr console::Color kRedBackground = console::Color::lightRed;

}  // namespace poker

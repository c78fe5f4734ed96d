#pragma once
// The pens the game's screens draw in, and the two backgrounds they ask for
// by one colour and show as another: a background keeps three bits, so a
// bright colour shows as its dark half. The numbers asked for are the ones
// the game has always used.

#include "console/color.h"
#include "console/console.h"

namespace poker {

// Behind the credits and the start screen, and on the sheet behind the
// labels, the dice and the last prompt: asked for as light blue (9), shown
// as blue (1).
inline constexpr console::Color kBlueBackground = console::Color::lightBlue;
// Behind the winners' totals: asked for as light red (12), shown as red (4).
inline constexpr console::Color kRedBackground = console::Color::lightRed;

// A foreground on a background. Every part of a screen is drawn in a pen its
// drawing names and sets itself, never in one left behind by another.
struct Pen {
    console::Color foreground;
    console::Color background;
};

inline void setPen(console::Console& console, const Pen& pen) {
    console.setColor(pen.foreground, pen.background);
}

}  // namespace poker

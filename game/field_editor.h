#pragma once
// The one-line input field through which every answer of a game is typed:
// white on black, its empty part shaded, typed over, left with Enter, Tab or
// Shift+Tab. End in any field ends the program.

#include "console/console.h"
#include "game/state.h"

inline constexpr unsigned char kFiller = 176;  // light shade

void editField(Console& console, FieldRequest& request);

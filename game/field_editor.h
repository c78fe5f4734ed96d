#pragma once
// The one-line input field through which every answer of a game is typed:
// white on black, its empty part shaded, typed over, left with Enter, Tab or
// Shift+Tab. End in any field ends the program.

#include <functional>
#include <string>

#include "console/console.h"
#include "game/state.h"

namespace poker {

inline constexpr unsigned char kFiller = 176;  // light shade

// Where a field's keys come from: the keyboard when empty; the program's own
// player types through one of these.
using KeySource = std::function<std::string()>;

void editField(console::Console& console, FieldRequest& request, const KeySource& keys = {});

// Edits the field until `accepted` takes what it holds; every refusal beeps
// and the player edits again. `accepted` may change the field (put a proposal
// back) before it refuses.
void editUntilAccepted(console::Console& console, FieldRequest& request,
                       const std::function<bool(FieldRequest&)>& accepted,
                       const KeySource& keys = {});

}  // namespace poker

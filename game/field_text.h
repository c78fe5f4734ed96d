#pragma once
// What a field holds while it is typed in, apart from how it is drawn: the
// text, the cursor, and how much of the text shows (the cells after it show
// the filler). Each edit gives the field as it becomes and changes nothing
// else, so the editing is tried without a screen; the editor draws the
// result.
//
// A field may open holding a suggestion, as a selected default: the first
// character typed replaces it whole, and moving the cursor or Backspace edit
// it as any text, after which it is the player's own.

#include <optional>
#include <string>
#include <string_view>

#include "game/state.h"

namespace poker {

struct FieldText {
    std::string text;  // as wide as the field
    int width = 0;
    int cursor = 1;          // 1 to width
    int shown = 0;           // positions 1 to shown show the text, the rest the filler
    bool suggested = false;  // the text is a suggestion nobody has edited yet

    // The text as a field opens with it: shown up to its last visible
    // character, the cursor on the first position.
    static FieldText opening(std::string text, int width, bool suggested = false);

    FieldText left() const;
    // Never past what was typed: the cursor stops on the first filler cell.
    FieldText right() const;
    // Backspace: from the cursor on, blanks, shown as filler.
    FieldText erased() const;
    // The character at the cursor, which then moves on unless at the end;
    // over a suggestion, the character alone in an emptied field.
    FieldText typed(char ch) const;

    // Whether a field of this kind takes the character, as the text stands
    // (over a suggestion, as it stands once emptied).
    bool takes(char ch, FieldKind kind) const;
    // The text the field is left with: a numeric value in its plain form,
    // right-aligned; none when the value is above the limit's, which keeps
    // the player in the field.
    std::optional<std::string> leftWith(FieldKind kind, std::string_view limitText) const;

    friend bool operator==(const FieldText&, const FieldText&) = default;
};

}  // namespace poker

/*
 * Keeps an input field as a value: each edit returns a changed copy, which FieldEditor compares
 * with the old one to decide on a redraw. Positions count from 1, and the first `shown` characters
 * are drawn as text, the rest as filler.
 */
#include "game/field_text.h"

#include <utility>

#include "console/model/numbers.h"

namespace poker {

namespace {

constexpr std::string_view kNumericCharacters = " .0123456789";

}  // namespace

FieldText FieldText::opening(std::string text, int width, bool suggested) {
    FieldText field{.text = std::move(text), .width = width, .suggested = suggested};
    // Finds the last visible character: " 42  " in width 5 gives shown 4. The text must hold at
    // least width characters.
    for (int i = width; i >= 1; --i) {
        const auto code = static_cast<unsigned char>(field.text[i - 1]);
        if (code >= 33 && code <= 126) {
            field.shown = i;
            break;
        }
    }
    return field;
}

FieldText FieldText::left() const {
    FieldText field = *this;
    field.suggested = false;
    if (field.cursor > 1) --field.cursor;
    return field;
}

FieldText FieldText::right() const {
    FieldText field = *this;
    field.suggested = false;
    // Stops one past the shown text, so typing cannot leave a gap.
    if (field.cursor < width && field.cursor <= shown) ++field.cursor;
    return field;
}

FieldText FieldText::erased() const {
    FieldText field = *this;
    field.suggested = false;
    // Clears from the cursor to the end: "12345" at cursor 3 becomes "12   ".
    for (int i = cursor; i <= width; ++i) field.text[i - 1] = ' ';
    field.shown = cursor - 1;
    return field;
}

FieldText FieldText::typed(char ch) const {
    FieldText field =
        suggested ? FieldText{.text = std::string(width, ' '), .width = width} : *this;
    field.text[field.cursor - 1] = ch;
    if (field.cursor > field.shown) field.shown = field.cursor;
    // In the last cell the cursor stays, and the next character overwrites it.
    if (field.cursor < width) ++field.cursor;
    return field;
}

bool FieldText::takes(char ch, FieldKind kind) const {
    if (kind == FieldKind::text) {
        const auto code = static_cast<unsigned char>(ch);
        return code >= 32 && code <= 126;
    }
    // A suggestion's point does not count, since typing replaces the whole text.
    if (ch == '.' && !suggested && text.find('.') != std::string::npos) return false;
    return kNumericCharacters.find(ch) != std::string_view::npos;
}

std::optional<std::string> FieldText::leftWith(FieldKind kind, std::string_view limitText) const {
    if (kind == FieldKind::text) return text;
    const float value = model::valueOf(text);
    if (value > model::valueOf(limitText)) return std::nullopt;
    // A field without a zero digit stays as it is, so a blank is not turned into "0".
    if (value == 0 && text.find('0') == std::string::npos) return text;
    const std::string plain = model::digitsOf(value);
    if (plain.size() > static_cast<std::size_t>(width)) return text;
    return std::string(width - plain.size(), ' ') + plain;
}

}  // namespace poker

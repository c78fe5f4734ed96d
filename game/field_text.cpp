#include "game/field_text.h"

#include <utility>

#include "console/model/numbers.h"

namespace poker {

namespace {

constexpr std::string_view kNumericCharacters = " .0123456789";

}  // namespace

FieldText FieldText::opening(std::string text, int width) {
    FieldText field{.text = std::move(text), .width = width};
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
    if (field.cursor > 1) --field.cursor;
    return field;
}

FieldText FieldText::right() const {
    FieldText field = *this;
    if (field.cursor < width && field.cursor <= shown) ++field.cursor;
    return field;
}

FieldText FieldText::erased() const {
    FieldText field = *this;
    for (int i = cursor; i <= width; ++i) field.text[i - 1] = ' ';
    field.shown = cursor - 1;
    return field;
}

FieldText FieldText::typed(char ch) const {
    FieldText field = *this;
    field.text[cursor - 1] = ch;
    if (cursor > shown) field.shown = cursor;
    if (cursor < width) ++field.cursor;
    return field;
}

bool FieldText::takes(char ch, FieldKind kind) const {
    if (kind == FieldKind::text) {
        const auto code = static_cast<unsigned char>(ch);
        return code >= 32 && code <= 126;
    }
    if (ch == '.' && text.find('.') != std::string::npos) return false;
    return kNumericCharacters.find(ch) != std::string_view::npos;
}

std::optional<std::string> FieldText::leftWith(FieldKind kind, std::string_view limitText) const {
    if (kind == FieldKind::text) return text;
    const float value = model::valueOf(text);
    if (value > model::valueOf(limitText)) return std::nullopt;
    if (value == 0 && text.find('0') == std::string::npos) return text;
    const std::string plain = model::digitsOf(value);
    if (plain.size() > static_cast<std::size_t>(width)) return text;
    return std::string(width - plain.size(), ' ') + plain;
}

}  // namespace poker

// The field editor driven by random keys on the scripted console. The input
// is the field (its kind, width, place, limit, what it holds at first and
// whether that is a suggestion), then one key per byte.
//
// Checked: the field keeps its width and holds only what its kind takes (or
// what it was given); the cursor waits inside the field; nothing is drawn
// outside it; a numeric field is only left with a value within its limit,
// written plain and right-aligned.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/keys/keys.h"
#include "console/model/numbers.h"
#include "game/field_editor.h"
#include "game/state.h"
#include "support/scripted_backend.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;

namespace {

void require(bool holds) {
    if (!holds) std::abort();
}

// Bytes from the input, zero once it runs out.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    bool empty() const { return at_ >= size_; }

  private:
    const std::uint8_t* data_;
    std::size_t size_, at_ = 0;
};

// The keys without a character, and the editing keys, more often than their
// share of the bytes; End, which ends everything, once in the list.
const std::string kSpecialKeys[32] = {
    keys::left,
    keys::right,
    keys::left,
    keys::right,
    keys::backspace,
    keys::backspace,
    keys::enter,
    keys::enter,
    keys::tab,
    keys::shiftTab,
    keys::home,
    keys::up,
    keys::down,
    keys::pageUp,
    keys::pageDown,
    keys::insert,
    keys::del,
    keys::escape,
    keys::kUnknownKey,
    keys::extended(59),
    keys::left,
    keys::right,
    keys::backspace,
    keys::left,
    keys::right,
    "0",
    "9",
    ".",
    " ",
    "a",
    "\x8a",
    keys::end,
};

std::string keyOf(std::uint8_t byte) {
    if (byte >= 0xE0) return kSpecialKeys[byte - 0xE0];
    if (byte == 0) return keys::kUnknownKey;  // a lone zero is never a key of its own
    return std::string(1, static_cast<char>(byte));
}

constexpr std::string_view kNumericCharacters = " .0123456789";

bool takes(FieldKind kind, char ch) {
    const auto code = static_cast<unsigned char>(ch);
    if (kind == FieldKind::text) return code >= 32 && code <= 126;
    return kNumericCharacters.find(ch) != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    FieldRequest field;
    const std::uint8_t shape = in.next();
    field.kind = shape & 1 ? FieldKind::text : FieldKind::numeric;
    // Opened holding a suggestion, which the first character typed replaces.
    field.suggested = (shape & 0x80) != 0;
    // The game's numeric fields are at most five wide; seven still hold
    // every value a float keeps exactly.
    const int width = 1 + (shape >> 1) % (field.kind == FieldKind::text ? 10 : 7);
    field.fieldRow = 1 + in.next() % kRows;
    field.fieldColumn = 1 + in.next() % (kColumns - width + 1);
    for (int i = 0; i < width; ++i)
        field.limitText +=
            field.kind == FieldKind::text ? '9' : static_cast<char>('0' + in.next() % 10);
    for (int i = 0; i < width; ++i) {
        const char given = static_cast<char>(in.next());
        field.fieldText += takes(field.kind, given) ? given : ' ';
    }
    const std::string given = field.fieldText;

    ScriptedBackend backend;
    Console console(backend);
    // A busy screen around the field, to see that nothing else is touched.
    console.setColor(Color::cyan, Color::blue);
    for (int row = 1; row <= kRows; ++row) {
        console.locate(row, 1);
        for (int column = 1; column <= kColumns; ++column)
            console.print(std::string(1, static_cast<char>(33 + (row * 7 + column) % 90)));
    }
    const Screen before = console.screen();

    std::vector<std::string> script;
    while (!in.empty()) script.push_back(keyOf(in.next()));
    backend.schedule(0, script);
    backend.onWait = [&](const Screen& shown) {
        require(shown.cursorVisible);
        require(shown.cursorRow == field.fieldRow);
        require(shown.cursorColumn >= field.fieldColumn &&
                shown.cursorColumn < field.fieldColumn + width);
    };

    bool left = false;
    try {
        editField(console, field);
        left = true;
    } catch (const ScriptExhausted&) {
    } catch (const ProgramExit& exit) {
        require(exit.kind == ProgramExit::Kind::orderly);
    }

    require(field.fieldText.size() == static_cast<std::size_t>(width));
    bool rewritten = false;
    if (left) {
        require(field.leftWith == FieldExit::enter || field.leftWith == FieldExit::tab ||
                field.leftWith == FieldExit::shiftTab);
        if (field.kind == FieldKind::numeric) {
            const float value = valueOf(field.fieldText);
            require(!(value > valueOf(field.limitText)));
            // A value is written back in its plain form at the right, the
            // form numbers are printed in (a tiny one in E notation).
            const std::string plain = digitsOf(value);
            rewritten = (value != 0 || field.fieldText.find('0') != std::string::npos) &&
                        plain.size() <= static_cast<std::size_t>(width);
            if (rewritten)
                require(field.fieldText == std::string(width - plain.size(), ' ') + plain);
        }
    }
    if (!rewritten)
        for (int i = 0; i < width; ++i)
            require(takes(field.kind, field.fieldText[i]) || field.fieldText[i] == given[i]);
    const Screen& after = console.screen();
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column) {
            const bool inField = row == field.fieldRow && column >= field.fieldColumn &&
                                 column < field.fieldColumn + width;
            if (!inField) require(after.at(row, column) == before.at(row, column));
        }
    return 0;
}

#include "game/field_editor.h"

#include <optional>
#include <string_view>
#include <utility>

#include "game/colors.h"
#include "game/end_program.h"
#include "game/field_text.h"

namespace poker {

using console::Color;

namespace {

constexpr Pen kFieldPen{Color::brightWhite, Color::black};
// A suggestion nobody has edited, apart from what a player typed.
constexpr Pen kSuggestionPen{Color::white, Color::black};

class FieldEditor {
  public:
    FieldEditor(console::Console& console, FieldRequest& request, const KeySource& keys)
        : console_(console),
          request_(request),
          keys_(keys),
          field_(FieldText::opening(request.fieldText, static_cast<int>(request.limitText.size()),
                                    request.suggested)) {}

    void run() {
        draw();
        for (;;) {
            console_.locate(request_.fieldRow, request_.fieldColumn + field_.cursor - 1);
            console_.setCursorVisible(true);
            if (handle(keys_ ? keys_() : console_.readKey()) && passesExitCheck()) break;
        }
        finish();
    }

  private:
    // True when the key leaves the field (before the exit check).
    bool handle(const std::string& key) {
        if (key == keys::end) endProgram();
        if (std::exchange(request_.escapeLeavesUntouched, false) && key == keys::escape)
            return leave(FieldExit::escape);
        if (key == keys::shiftTab) return leave(FieldExit::shiftTab);
        if (key == keys::enter) return leave(FieldExit::enter);
        if (key == keys::tab) return leave(FieldExit::tab);
        if (const std::optional<FieldText> edited = edit(key)) {
            const bool redrawn = edited->text != field_.text || edited->shown != field_.shown ||
                                 edited->suggested != field_.suggested;
            field_ = *edited;
            if (redrawn) draw();
        } else {
            console_.beep();
        }
        return false;
    }

    // The field as the key leaves it; none for a key it refuses.
    std::optional<FieldText> edit(const std::string& key) const {
        if (key == keys::left) return field_.left();
        if (key == keys::right) return field_.right();
        if (key == keys::backspace) return field_.erased();
        if (keys::isExtended(key) || !field_.takes(key[0], request_.kind)) return std::nullopt;
        return field_.typed(key[0]);
    }

    bool leave(FieldExit how) {
        request_.leftWith = how;
        return true;
    }

    // A numeric value above the limit keeps the user in the field; an accepted
    // one is written back in its plain form, right-aligned.
    bool passesExitCheck() {
        // Esc leaves the field as it opened.
        if (request_.leftWith == FieldExit::escape) return true;
        const std::optional<std::string> text = field_.leftWith(request_.kind, request_.limitText);
        if (!text) {
            console_.beep();
            return false;
        }
        request_.fieldText = *text;
        request_.suggested = field_.suggested;
        return true;
    }

    // The text as far as it shows, the rest of the field as filler.
    void draw() {
        console_.setCursorVisible(false);
        console_.locate(request_.fieldRow, request_.fieldColumn);
        setPen(console_, field_.suggested ? kSuggestionPen : kFieldPen);
        console_.print(std::string_view(field_.text).substr(0, field_.shown));
        console_.print(std::string(field_.width - field_.shown, static_cast<char>(kFiller)));
    }

    // The whole text as it was left, filler and all gone.
    void finish() {
        console_.setCursorVisible(false);
        console_.locate(request_.fieldRow, request_.fieldColumn);
        setPen(console_, kFieldPen);
        console_.print(request_.fieldText);
    }

    console::Console& console_;
    FieldRequest& request_;
    const KeySource& keys_;
    FieldText field_;
};

}  // namespace

void editField(console::Console& console, FieldRequest& request, const KeySource& keys) {
    FieldEditor(console, request, keys).run();
}

void editUntilAccepted(console::Console& console, FieldRequest& request,
                       const std::function<bool(FieldRequest&)>& accepted, const KeySource& keys) {
    for (;;) {
        // Each round is a new editor, so the cursor starts again at the first position.
        editField(console, request, keys);
        if (accepted(request)) return;
        console.beep();
    }
}

}  // namespace poker

#include "game/field_editor.h"

#include <string_view>

#include "game/colors.h"
#include "game/end_program.h"

namespace poker {

using console::Color;

namespace {

constexpr std::string_view kNumericCharacters = " .0123456789";
constexpr Pen kFieldPen{Color::brightWhite, Color::black};

class FieldEditor {
  public:
    FieldEditor(console::Console& console, FieldRequest& request, const KeySource& keys)
        : console_(console),
          request_(request),
          keys_(keys),
          width_(static_cast<int>(request.limitText.size())) {}

    void run() {
        open();
        for (;;) {
            console_.locate(request_.fieldRow, request_.fieldColumn + cursorPos_ - 1);
            console_.setCursorVisible(true);
            if (handle(keys_ ? keys_() : console_.readKey()) && passesExitCheck()) break;
        }
        finish();
    }

  private:
    // Prints the contents up to their last visible character; the rest as filler.
    void open() {
        int last = 0;
        for (int i = width_; i >= 1; --i) {
            const auto code = static_cast<unsigned char>(request_.fieldText[i - 1]);
            if (code >= 33 && code <= 126) {
                last = i;
                break;
            }
        }
        drawFrom(last);
    }

    // Positions 1..shown as they are, the rest as filler.
    void drawFrom(int shown) {
        console_.setCursorVisible(false);
        console_.locate(request_.fieldRow, request_.fieldColumn);
        setPen(console_, kFieldPen);
        console_.print(std::string_view(request_.fieldText).substr(0, shown));
        console_.print(std::string(width_ - shown, static_cast<char>(kFiller)));
    }

    // True when the key leaves the field (before the exit check).
    bool handle(const std::string& key) {
        if (key == keys::end) endProgram();
        if (key == keys::left) {
            if (cursorPos_ > 1) --cursorPos_;
            return false;
        }
        if (key == keys::right) {
            // Never past what was typed: the cursor stops on the first filler cell.
            if (cursorPos_ < width_ &&
                console_.charAt(request_.fieldRow, request_.fieldColumn + cursorPos_ - 1) !=
                    kFiller)
                ++cursorPos_;
            return false;
        }
        if (key == keys::shiftTab) return leave(FieldExit::shiftTab);
        if (key == keys::enter) return leave(FieldExit::enter);
        if (key == keys::tab) return leave(FieldExit::tab);
        if (key == keys::backspace) {
            for (int i = cursorPos_; i <= width_; ++i) request_.fieldText[i - 1] = ' ';
            drawFrom(cursorPos_ - 1);
            return false;
        }
        const char ch = key[0];
        if (keys::isExtended(key) || !accepts(ch)) {
            console_.beep();
            return false;
        }
        request_.fieldText[cursorPos_ - 1] = ch;
        console_.setCursorVisible(false);
        setPen(console_, kFieldPen);
        console_.print(std::string(1, ch));
        if (cursorPos_ < width_) ++cursorPos_;
        return false;
    }

    bool leave(FieldExit how) {
        request_.leftWith = how;
        return true;
    }

    bool accepts(char ch) const {
        if (request_.kind == FieldKind::text) {
            const auto code = static_cast<unsigned char>(ch);
            return code >= 32 && code <= 126;
        }
        if (ch == '.' && request_.fieldText.find('.') != std::string::npos) return false;
        return kNumericCharacters.find(ch) != std::string_view::npos;
    }

    // A numeric value above the limit keeps the user in the field; an accepted
    // one is written back in its plain form, right-aligned.
    bool passesExitCheck() {
        if (request_.kind == FieldKind::text) return true;
        const float value = model::valueOf(request_.fieldText);
        if (value > model::valueOf(request_.limitText)) {
            console_.beep();
            return false;
        }
        if (value == 0 && request_.fieldText.find('0') == std::string::npos) return true;
        const std::string plain = model::digitsOf(value);
        if (plain.size() <= static_cast<std::size_t>(width_))
            request_.fieldText = std::string(width_ - plain.size(), ' ') + plain;
        return true;
    }

    void finish() {
        console_.setCursorVisible(false);
        console_.locate(request_.fieldRow, request_.fieldColumn);
        setPen(console_, kFieldPen);
        console_.print(request_.fieldText);
    }

    console::Console& console_;
    FieldRequest& request_;
    const KeySource& keys_;
    const int width_;
    int cursorPos_ = 1;
};

}  // namespace

void editField(console::Console& console, FieldRequest& request, const KeySource& keys) {
    FieldEditor(console, request, keys).run();
}

void editUntilAccepted(console::Console& console, FieldRequest& request,
                       const std::function<bool(FieldRequest&)>& accepted, const KeySource& keys) {
    for (;;) {
        editField(console, request, keys);
        if (accepted(request)) return;
        console.beep();
    }
}

}  // namespace poker

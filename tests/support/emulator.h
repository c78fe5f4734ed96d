#pragma once
// A real terminal emulator (libvterm) in the test process: the bytes our
// terminal code writes go in, and the tests look at what a player would see,
// cell by cell, instead of at escape strings.

#include <vterm.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace poker {

class Emulator {
  public:
    struct Color {
        bool isDefault = false;
        bool indexed = false;
        int index = -1;
        int red = 0, green = 0, blue = 0;
        friend bool operator==(const Color&, const Color&) = default;
    };
    struct Glyph {
        char32_t character = U' ';
        int width = 1;
        Color foreground, background;
        bool blink = false;
        bool reverse = false;
    };

    // `utf8` false: a terminal of one byte per character, ISO-8859-1, as in
    // an it_IT.ISO-8859-1 locale; bytes 0x80-0x9F are its C1 controls.
    // `alternateScreen` false: the switch to the alternate screen is ignored,
    // as GNU screen does by default and tmux with `alternate-screen off`,
    // the cursor's save and restore that come with it too.
    Emulator(int rows, int columns, bool utf8 = true, bool alternateScreen = true)
        : rows_(rows),
          columns_(columns),
          utf8_(utf8),
          alternateScreen_(alternateScreen),
          vt_(vterm_new(rows, columns)) {
        // libvterm knows no ISO-8859-1 of its own: feed() turns each byte
        // into the character that set gives it.
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_enable_altscreen(screen_, alternateScreen ? 1 : 0);
        callbacks_.settermprop = &Emulator::onProperty;
        callbacks_.bell = &Emulator::onBell;
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        fallbacks_.csi = &Emulator::onUnknownCsi;
        vterm_screen_set_unrecognised_fallbacks(screen_, &fallbacks_, this);
        vterm_screen_reset(screen_, 1);
    }
    ~Emulator() { vterm_free(vt_); }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void feed(std::string_view bytes) {
        std::string latin1;
        if (!utf8_) {
            for (char ch : bytes) {
                const auto byte = static_cast<unsigned char>(ch);
                if (byte < 0x80) {
                    latin1 += ch;
                } else {
                    latin1 += static_cast<char>(0xC0 | (byte >> 6));
                    latin1 += static_cast<char>(0x80 | (byte & 0x3F));
                }
            }
            bytes = latin1;
        }
        if (backgroundErase_ && alternateScreen_)
            write(bytes);
        else
            feedSequenceBySequence(bytes);
        vterm_screen_flush_damage(screen_);
    }
    // From now on, act like a terminal without "bce": what is erased (ED,
    // EL, ECH) takes the terminal's own colours, not the current ones, as on
    // GNU screen and older terminals. libvterm always erases in the current
    // colours, so each erase is wrapped in a pen reset and its undoing.
    void eraseInDefaultColors() { backgroundErase_ = false; }
    void resize(int rows, int columns) {
        rows_ = rows;
        columns_ = columns;
        vterm_set_size(vt_, rows, columns);
    }

    // Rows and columns count from 1, as in the game.
    Glyph at(int row, int column) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
        Glyph g;
        g.character = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
        g.width = cell.width;
        g.foreground = color(cell.fg, true);
        g.background = color(cell.bg, false);
        g.blink = cell.attrs.blink != 0;
        g.reverse = cell.attrs.reverse != 0;
        return g;
    }
    // The same cell with its colours as the player sees them: palette
    // entries resolved to their RGB, so that two ways of naming one colour
    // compare equal.
    Glyph seenAt(int row, int column) const {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
        vterm_screen_convert_color_to_rgb(screen_, &cell.fg);
        vterm_screen_convert_color_to_rgb(screen_, &cell.bg);
        Glyph g = at(row, column);
        g.foreground = color(cell.fg, true);
        g.background = color(cell.bg, false);
        return g;
    }
    std::u32string text(int row, int column, int length) const {
        std::u32string out;
        for (int c = column; c < column + length && c <= columns_; ++c) out += at(row, c).character;
        return out;
    }
    std::u32string row(int r) const { return text(r, 1, columns_); }
    bool rowContains(int r, std::u32string_view what) const {
        return row(r).find(what) != std::u32string::npos;
    }
    bool anyRowContains(std::u32string_view what) const {
        for (int r = 1; r <= rows_; ++r)
            if (rowContains(r, what)) return true;
        return false;
    }

    int cursorRow() const { return cursor().row + 1; }
    int cursorColumn() const { return cursor().col + 1; }
    bool cursorVisible() const { return cursorVisible_; }
    bool altScreen() const { return altScreen_; }
    int bells() const { return bells_; }
    // Whether text written now would come out in the terminal's own colours.
    bool penIsDefault() const {
        VTermState* state = vterm_obtain_state(vt_);
        VTermValue foreground{}, background{}, blink{};
        vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &foreground);
        vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &background);
        vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &blink);
        return VTERM_COLOR_IS_DEFAULT_FG(&foreground.color) &&
               VTERM_COLOR_IS_DEFAULT_BG(&background.color) && !blink.boolean;
    }
    // Sequences libvterm does not act on, such as the window commands: final
    // byte and parameters.
    struct Csi {
        char command;
        std::vector<long> arguments;
    };
    const std::vector<Csi>& unknownCsi() const { return unknownCsi_; }
    int rows() const { return rows_; }
    int columns() const { return columns_; }

  private:
    void write(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

    // Control sequences one at a time, for those this emulator acts on in
    // another way than libvterm: erases without bce, and the switches to the
    // alternate screen ignored.
    void feedSequenceBySequence(std::string_view bytes) {
        for (char byte : bytes) {
            if (pending_.empty()) {
                if (byte == '\x1b')
                    pending_ = byte;
                else
                    write(std::string_view(&byte, 1));
                continue;
            }
            pending_ += byte;
            const unsigned char b = static_cast<unsigned char>(byte);
            if (pending_.size() == 2 && byte != '[') {
                write(pending_);  // not a control sequence
                pending_.clear();
            } else if (pending_.size() > 2 && b >= 0x40 && b <= 0x7E) {
                const bool erases = !backgroundErase_ &&
                                    (byte == 'J' || byte == 'K' || byte == 'X') &&
                                    pending_.find('?') == std::string::npos;
                const bool switchesScreen =
                    !alternateScreen_ && (byte == 'h' || byte == 'l') &&
                    (pending_.starts_with("\x1b[?1049") || pending_.starts_with("\x1b[?1047") ||
                     pending_.starts_with("\x1b[?47"));
                if (switchesScreen) {
                } else if (erases) {
                    const std::string pen = currentColors();
                    write("\x1b[39;49m");
                    write(pending_);
                    write(pen);
                } else {
                    write(pending_);
                }
                pending_.clear();
            }
        }
    }
    // The SGR that sets the current colours again.
    std::string currentColors() const {
        VTermState* state = vterm_obtain_state(vt_);
        std::string sgr = "\x1b[";
        for (bool foreground : {true, false}) {
            VTermValue value{};
            vterm_state_get_penattr(
                state, foreground ? VTERM_ATTR_FOREGROUND : VTERM_ATTR_BACKGROUND, &value);
            const VTermColor& c = value.color;
            if (!foreground) sgr += ';';
            if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) {
                sgr += foreground ? "39" : "49";
            } else if (VTERM_COLOR_IS_INDEXED(&c)) {
                sgr += foreground ? "38;5;" : "48;5;";
                sgr += std::to_string(c.indexed.idx);
            } else {
                sgr += foreground ? "38;2;" : "48;2;";
                sgr += std::to_string(c.rgb.red) + ';' + std::to_string(c.rgb.green) + ';' +
                       std::to_string(c.rgb.blue);
            }
        }
        return sgr + 'm';
    }

    VTermPos cursor() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return pos;
    }
    static Color color(const VTermColor& c, bool foreground) {
        Color out;
        out.isDefault = foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c);
        out.indexed = VTERM_COLOR_IS_INDEXED(&c);
        if (out.indexed) {
            out.index = c.indexed.idx;
        } else {
            out.red = c.rgb.red;
            out.green = c.rgb.green;
            out.blue = c.rgb.blue;
        }
        return out;
    }
    static int onProperty(VTermProp prop, VTermValue* value, void* user) {
        auto* self = static_cast<Emulator*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
        if (prop == VTERM_PROP_ALTSCREEN) self->altScreen_ = value->boolean != 0;
        return 1;
    }
    static int onBell(void* user) {
        ++static_cast<Emulator*>(user)->bells_;
        return 1;
    }
    static int onUnknownCsi(const char*, const long args[], int count, const char*, char command,
                            void* user) {
        Csi csi{command, {}};
        for (int i = 0; i < count; ++i) csi.arguments.push_back(CSI_ARG(args[i]));
        static_cast<Emulator*>(user)->unknownCsi_.push_back(csi);
        return 1;
    }

    int rows_, columns_;
    bool utf8_;
    bool alternateScreen_;
    VTerm* vt_;
    VTermScreen* screen_ = nullptr;
    VTermScreenCallbacks callbacks_{};
    VTermParserCallbacks fallbacks_{};
    bool backgroundErase_ = true;
    std::string pending_;  // an escape sequence begun but not yet ended
    bool cursorVisible_ = true;
    bool altScreen_ = false;
    int bells_ = 0;
    std::vector<Csi> unknownCsi_;
};

// What a shell finds once a program has handed the terminal back: the main
// screen, the cursor shown, and the terminal's own colours.
inline bool handedBack(const Emulator& e) {
    return !e.altScreen() && e.cursorVisible() && e.penIsDefault();
}

}  // namespace poker

#pragma once
// The renderer's hand: writes one frame onto a terminal it knows (cells,
// pen, cursor), keeping what the terminal shows as it goes. Only the
// renderer uses it; it tries the ways of reaching a screen each on a copy of
// one Painter and keeps the shortest.

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "console/model/screen.h"
#include "console/render/capabilities.h"

namespace poker::render {

struct SgrCodes {
    std::array<std::string, 16> foreground;  // SGR parameters of each colour; may be none
    std::array<std::string, 8> background;
    std::bitset<256> blanks;  // the glyphs the terminal receives as one space
    // A terminal without colours may know no way to end reverse video or
    // blinking but the reset of its whole pen.
    bool offOnlyByReset = false;
};

// Back to the terminal's own colours before clearing, so that the part of a
// larger window outside the screen is blank in them.
inline constexpr const char* kClearWindow = "\x1b[0m\x1b[2J";

// The decimal digits of `n` (0 or more), as escape sequences carry numbers.
void appendNumber(std::string& out, int n);

inline int shownColumn(const model::Screen& screen) {
    return std::clamp(screen.cursorColumn, 1, model::kColumns);
}
inline int shownRow(const model::Screen& screen, int rows) {
    return std::clamp(screen.cursorRow, 1, rows);
}

// Column kColumns + 1 stands for "just wrote the last column": terminals
// differ in where the cursor is then, so only moves that do not depend on
// it are used from there.
inline constexpr int kPastEnd = model::kColumns + 1;

// CSI, the count unless it is 1, and the final byte: the form of ECH, REP
// and the relative cursor moves.
void appendCounted(std::string& out, int count, char final);

struct Position {
    int row, column;
};

// The shortest way from `from` (none: unknown) to (row, column): absolute,
// or down by line feeds (raw mode: they only go down) or up, then along the
// row. Column kPastEnd is left by a carriage return or absolutely only.
std::string bestMove(std::optional<Position> from, int row, int column);

enum class Pen : std::uint8_t {
    unknown,          // whatever the shell left: bold, reverse, anything
    terminalDefault,  // just reset
    set,
};

// Writes one frame: the terminal as we know it (cells, pen, cursor), and the
// bytes that change it. A value, so that the ways of reaching a screen can
// each be tried on a copy and the shortest kept.
class Painter {
  public:
    Painter(const Capabilities& terminal, const SgrCodes& codes, int rows, int windowRows,
            int windowColumns, const model::Screen& shown, bool known,
            std::optional<Position> cursor, model::Attribute pen)
        : codes_(&codes),
          terminal_(&terminal),
          rows_(rows),
          lineWide_(windowColumns == model::kColumns),
          windowIsScreen_(windowRows == rows && windowColumns == model::kColumns),
          shown_(shown) {
        if (known) known_.set();
        if (known) {
            penState_ = Pen::set;
            pen_ = pen;
            cursor_ = cursor;
        }
        // Every frame ends in the ordinary set; a terminal that is never
        // given another is always in it.
        if (known || !terminal_->glyphs.usesLineDrawing()) lineDrawing_ = false;
    }

    std::string out;

    // Rows of the frame to come that look as they should already: skipped.
    void skip(const std::bitset<model::kRows + 1>& settled) { settled_ = &settled; }

    const model::Screen& shown() const { return shown_; }
    std::optional<Position> cursor() const { return cursor_; }
    model::Attribute pen() const { return pen_; }
    bool penSet() const { return penState_ == Pen::set; }

    int rows() const { return rows_; }
    bool windowIsScreen() const { return windowIsScreen_; }

    // What the terminal receives for the glyph is one space.
    bool isBlank(std::uint8_t glyph) const { return codes_->blanks[glyph]; }

    bool needs(const model::Screen& next, int row, int column) const {
        return !known_[static_cast<std::size_t>(index(row, column))] ||
               !looksLike(shown_.at(row, column), next.at(row, column), exactAt(next, row, column));
    }
    // Whether some cell of the row needs writing. A row that is settled (see
    // Renderer::frame) and that this painter has not erased needs nothing.
    bool rowNeeds(const model::Screen& next, int row) const {
        if (settled_ && row < untouchedBefore_ && (*settled_)[static_cast<std::size_t>(row)])
            return false;
        for (int c = 1; c <= model::kColumns; ++c)
            if (needs(next, row, c)) return true;
        return false;
    }

    void clearWindow() {
        out += kClearWindow;
        penState_ = Pen::terminalDefault;
    }

    // The line-drawing set is on only while its glyphs are written; a frame
    // ends with it off, so that between frames the terminal is in its
    // ordinary set. Its state is unknown before a frame drawn from scratch.
    void setLineDrawing(bool on) {
        const GlyphEncoding& glyphs = terminal_->glyphs;
        if (!glyphs.usesLineDrawing() || lineDrawing_ == on) return;
        out += on ? glyphs.enterLineDrawing() : glyphs.leaveLineDrawing();
        lineDrawing_ = on;
    }

    void moveTo(int row, int column) {
        if (cursor_ && cursor_->row == row && cursor_->column == column) return;
        out += bestMove(cursor_, row, column);
        cursor_ = Position{row, column};
    }

    // Erases from (row, column) to the end of the display in `background`.
    void eraseBelow(int row, int column, int background, model::Attribute hint) {
        moveTo(row, column);
        setPen(model::Attribute::make(0, background, false), false, hint);
        out += "\x1b[J";
        untouchedBefore_ = std::min(untouchedBefore_, row);
        for (int r = row; r <= rows_; ++r)
            for (int c = r == row ? column : 1; c <= model::kColumns; ++c) erased(r, c);
    }

    void paintRow(const model::Screen& next, int row);

  private:
    static int index(int row, int column) { return (row - 1) * model::kColumns + (column - 1); }
    bool exactAt(const model::Screen& next, int row, int column) const {
        return next.cursorVisible && shownRow(next, rows_) == row && shownColumn(next) == column;
    }

    // Whether a cell as the terminal shows it looks to the player like
    // `wanted`. A blank shows no foreground colour, only its background and
    // its blinking (which some terminals, the Linux console among them, show
    // as a bright background); `exact` is for the cell under a visible
    // cursor, which terminals draw in the cell's own colours.
    static bool sameBlank(model::Attribute a, model::Attribute b) {
        return a.background() == b.background() && a.blink() == b.blink();
    }
    bool looksLike(const model::Cell& shown, const model::Cell& wanted, bool exact) const {
        if (!exact && isBlank(wanted.glyph))
            return isBlank(shown.glyph) && sameBlank(shown.attribute, wanted.attribute);
        const bool sameGlyph =
            shown.glyph == wanted.glyph || (isBlank(shown.glyph) && isBlank(wanted.glyph));
        return sameGlyph && shown.attribute == wanted.attribute;
    }

    std::size_t glyphBytes(std::uint8_t glyph) const {
        return terminal_->glyphs.bytes(glyph).size();
    }

    // Whether writing `wanted` with the pen as it is looks right.
    bool penServes(const model::Cell& wanted, bool exact) const {
        if (penState_ != Pen::set) return false;
        if (exact || !isBlank(wanted.glyph)) return pen_ == wanted.attribute;
        return sameBlank(pen_, wanted.attribute);
    }

    // Sets the pen for `wanted`: all of it when `whole`, else all but the
    // foreground. If the foreground goes out anyway, it is that of `hint`,
    // the next cell that will need one.
    void setPen(model::Attribute wanted, bool whole, model::Attribute hint) {
        if (penState_ == Pen::set) {
            const model::Attribute kept =
                whole ? wanted
                      : model::Attribute::make(pen_.foreground(), wanted.background(),
                                               wanted.blink());
            if (kept == pen_) return;
        }
        const model::Attribute target =
            whole ? wanted
                  : model::Attribute::make(hint.foreground(), wanted.background(), wanted.blink());
        std::string parameters;
        const auto add = [&parameters](const std::string& p) {
            if (p.empty()) return;
            if (!parameters.empty()) parameters += ';';
            parameters += p;
        };
        const bool turnsOff = penState_ == Pen::set && codes_->offOnlyByReset &&
                              ((pen_.background() != 0 && target.background() == 0) ||
                               (pen_.blink() && !target.blink()));
        const bool fresh = penState_ != Pen::set || turnsOff;
        if (penState_ == Pen::unknown || turnsOff) add("0");
        if (fresh || pen_.foreground() != target.foreground())
            add(foregroundCode(target.foreground()));
        if (fresh || pen_.background() != target.background())
            add(backgroundCode(target.background()));
        if (fresh ? target.blink() : pen_.blink() != target.blink())
            add(target.blink() ? "5" : "25");
        // Nothing to say when the terminal's own pen is the one wanted.
        if (!parameters.empty()) {
            out += "\x1b[";
            out += parameters;
            out += 'm';
        }
        pen_ = target;
        penState_ = Pen::set;
    }

    const std::string& foregroundCode(int color) const { return codes_->foreground[color]; }
    const std::string& backgroundCode(int color) const { return codes_->background[color]; }

    // Writes `wanted` at the cursor, which is on the screen.
    void put(const model::Cell& wanted, bool exact, model::Attribute hint) {
        setPen(wanted.attribute, exact || !isBlank(wanted.glyph), hint);
        setLineDrawing(terminal_->glyphs.inLineDrawing(wanted.glyph));
        out += terminal_->glyphs.bytes(wanted.glyph);
        written(model::Cell{wanted.glyph, pen_});
    }
    // The glyph just written, `count` times more.
    void repeat(int count) {
        const model::Cell last = shown_.at(cursor_->row, cursor_->column - 1);
        appendCounted(out, count, 'b');
        for (int k = 0; k < count; ++k) written(last);
    }
    void written(const model::Cell& cell) {
        shown_.at(cursor_->row, cursor_->column) = cell;
        known_[static_cast<std::size_t>(index(cursor_->row, cursor_->column))] = true;
        cursor_->column = cursor_->column == model::kColumns ? kPastEnd : cursor_->column + 1;
    }
    // What erasing leaves in a cell with a background-erasing terminal.
    void erased(int row, int column) {
        shown_.at(row, column) =
            model::Cell{' ', model::Attribute::make(pen_.foreground(), pen_.background(), false)};
        known_[static_cast<std::size_t>(index(row, column))] = true;
    }

    // Brings the cursor to (row, column): by a move, or across a short
    // stretch of cells that the pen writes as they already look.
    void reach(const model::Screen& next, int row, int column) {
        if (cursor_ && cursor_->row == row && cursor_->column < column && penSet()) {
            const GlyphEncoding& glyphs = terminal_->glyphs;
            std::size_t bytes = 0;
            // Unsure of the set, a move is the safe way.
            bool serves = lineDrawing_.has_value();
            bool lineDrawing = lineDrawing_.value_or(false);
            for (int c = cursor_->column; c < column && serves; ++c) {
                const std::uint8_t glyph = next.at(row, c).glyph;
                serves = serves && penServes(next.at(row, c), exactAt(next, row, c));
                if (glyphs.usesLineDrawing() && glyphs.inLineDrawing(glyph) != lineDrawing) {
                    lineDrawing = !lineDrawing;
                    bytes += (lineDrawing ? glyphs.enterLineDrawing() : glyphs.leaveLineDrawing())
                                 .size();
                }
                bytes += glyphBytes(glyph);
            }
            if (serves && bytes <= bestMove(cursor_, row, column).size()) {
                while (cursor_->column < column)
                    put(next.at(row, cursor_->column), exactAt(next, row, cursor_->column), pen_);
                return;
            }
        }
        moveTo(row, column);
    }

    const SgrCodes* codes_;
    const Capabilities* terminal_;
    int rows_;
    bool lineWide_;        // erasing to the end of a line stays on the screen
    bool windowIsScreen_;  // and so does erasing the rest of the display
    model::Screen shown_;
    std::bitset<std::size_t{model::kRows} * model::kColumns> known_;
    const std::bitset<model::kRows + 1>* settled_ = nullptr;
    int untouchedBefore_ = model::kRows + 1;  // rows from here on were erased
    Pen penState_ = Pen::unknown;
    model::Attribute pen_;
    std::optional<Position> cursor_;
    std::optional<bool> lineDrawing_;
};

}  // namespace poker::render

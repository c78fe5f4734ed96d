#include "console/render/renderer.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <optional>
#include <vector>

#include "console/render/palette.h"

namespace poker::render {

struct SgrCodes {
    std::array<std::string, 16> foreground;  // SGR parameters of each colour; may be none
    std::array<std::string, 8> background;
    std::bitset<256> blanks;  // the glyphs the terminal receives as one space
    // A terminal without colours may know no way to end reverse video or
    // blinking but the reset of its whole pen.
    bool offOnlyByReset = false;
};

namespace {

// ANSI numbers its eight colours red-first, the text screen blue-first.
constexpr int kAnsiOfVga[8] = {
    0,  // black
    4,  // blue
    2,  // green
    6,  // cyan
    1,  // red
    5,  // magenta
    3,  // brown: ANSI's yellow, which most palettes draw dark
    7,  // light grey: ANSI's white
};

void appendNumber(std::string& out, int n) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0) out += digits[--count];
}

// Column kColumns + 1 stands for "just wrote the last column": terminals
// differ in where the cursor is then, so only moves that do not depend on
// it are used from there.
constexpr int kPastEnd = model::kColumns + 1;

constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";
// Back to the terminal's own colours before clearing, so that the part of a
// larger window outside the screen is blank in them.
constexpr const char* kClearWindow = "\x1b[0m\x1b[2J";

// Hiding the cursor while a frame is drawn costs twelve bytes. A frame this
// small goes out in one write and reaches the terminal in one piece, so the
// cursor is never seen running over its cells.
constexpr std::size_t kDrawnUnderVisibleCursor = 64;

int shownColumn(const model::Screen& screen) {
    return std::clamp(screen.cursorColumn, 1, model::kColumns);
}
int shownRow(const model::Screen& screen, int rows) {
    return std::clamp(screen.cursorRow, 1, rows);
}

// CSI, the count unless it is 1, and the final byte: the form of ECH, REP
// and the relative cursor moves.
void appendCounted(std::string& out, int count, char final) {
    out += "\x1b[";
    if (count != 1) appendNumber(out, count);
    out += final;
}
std::size_t countedSize(int count) {
    return count == 1 ? 3 : count < 10 ? 4 : count < 100 ? 5 : 6;
}

struct Position {
    int row, column;
};

// The shortest way from `from` (none: unknown) to (row, column): absolute,
// or down by line feeds (raw mode: they only go down) or up, then along the
// row. Column kPastEnd is left by a carriage return or absolutely only.
std::string bestMove(std::optional<Position> from, int row, int column) {
    std::string best = "\x1b[";
    if (row != 1 || column != 1) {
        appendNumber(best, row);
        if (column != 1) {
            best += ';';
            appendNumber(best, column);
        }
    }
    best += 'H';
    if (!from) return best;

    std::string other;
    const int down = row - from->row;
    if (down > 0 && down <= 3)
        other.append(static_cast<std::size_t>(down), '\n');
    else if (down > 0)
        appendCounted(other, down, 'B');
    else if (down < 0)
        appendCounted(other, -down, 'A');

    int at = from->column;
    if (at == kPastEnd || (column == 1 && at != 1)) {
        other += '\r';
        at = 1;
    }
    if (column > at) {
        appendCounted(other, column - at, 'C');
    } else if (column < at) {
        // Backspaces are one byte each; the carriage return and a step right
        // may be shorter still.
        std::string back;
        if (at - column <= 3)
            back.append(static_cast<std::size_t>(at - column), '\b');
        else
            appendCounted(back, at - column, 'D');
        std::string fromStart = "\r";
        appendCounted(fromStart, column - 1, 'C');
        other += back.size() <= fromStart.size() ? back : fromStart;
    }
    return other.size() < best.size() ? other : best;
}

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

void Painter::paintRow(const model::Screen& next, int row) {
    if (!rowNeeds(next, row)) return;
    const TerminalMoves& moves = terminal_->moves;
    int column = 1;
    for (;;) {
        while (column <= model::kColumns && !needs(next, row, column)) ++column;
        if (column > model::kColumns) return;

        // The run of cells from here that are written alike: one glyph in one
        // pen, or blanks of one background and blinking.
        const model::Cell first = next.at(row, column);
        const bool exactFirst = exactAt(next, row, column);
        const bool blanks = isBlank(first.glyph) && !exactFirst;
        int end = column;
        while (end < model::kColumns) {
            const model::Cell& cell = next.at(row, end + 1);
            const bool alike = blanks ? isBlank(cell.glyph) && !exactAt(next, row, end + 1) &&
                                            sameBlank(cell.attribute, first.attribute)
                                      : cell == first;
            if (!alike) break;
            ++end;
        }
        const bool toEdge = end == model::kColumns;
        while (!needs(next, row, end)) --end;
        const int count = end - column + 1;
        int later = end + 1;
        while (later <= model::kColumns && !needs(next, row, later)) ++later;

        // What a blank run's pen may as well take on: the foreground of the
        // next cell to be written, when it has the run's background and
        // blinking.
        model::Attribute hint = first.attribute;
        if (blanks) {
            hint = penSet() ? pen_ : first.attribute;
            if (later <= model::kColumns &&
                sameBlank(next.at(row, later).attribute, first.attribute))
                hint = next.at(row, later).attribute;
        }

        reach(next, row, column);

        enum class Way { cells, repeat, eraseCharacters, eraseLine } way = Way::cells;
        const std::size_t bytes = glyphBytes(first.glyph);
        std::size_t cost = bytes * static_cast<std::size_t>(count);
        if (moves.repeat && count >= 2 && bytes + countedSize(count - 1) < cost) {
            way = Way::repeat;
            cost = bytes + countedSize(count - 1);
        }
        // What is erased does not blink.
        if (blanks && !first.attribute.blink() && moves.backgroundErase) {
            // Erasing leaves the cursor where it is, short of the next cell.
            std::size_t onward = 0;
            if (later <= model::kColumns) {
                const Position after{row, end == model::kColumns ? kPastEnd : end + 1};
                const std::size_t fromHere = bestMove(Position{row, column}, row, later).size();
                const std::size_t fromAfter = bestMove(after, row, later).size();
                onward = fromHere > fromAfter ? fromHere - fromAfter : 0;
            }
            if (moves.eraseCharacters && countedSize(count) + onward < cost) {
                way = Way::eraseCharacters;
                cost = countedSize(count) + onward;
            }
            if (moves.eraseLine && toEdge && lineWide_ && 3 + onward < cost) way = Way::eraseLine;
        }

        switch (way) {
            case Way::cells:
                for (int c = column; c <= end; ++c)
                    put(next.at(row, c), exactAt(next, row, c), hint);
                break;
            case Way::repeat:
                put(first, exactFirst, hint);
                repeat(count - 1);
                break;
            case Way::eraseCharacters:
                setPen(first.attribute, false, hint);
                appendCounted(out, count, 'X');
                for (int c = column; c <= end; ++c) erased(row, c);
                break;
            case Way::eraseLine:
                setPen(first.attribute, false, hint);
                out += "\x1b[K";
                for (int c = column; c <= model::kColumns; ++c) erased(row, c);
                break;
        }
        column = end + 1;
    }
}

// The two backgrounds most blanks that do not blink have from (row, column)
// on: what erasing the rest of the display might best leave behind.
std::vector<int> commonBackgrounds(const Painter& painter, const model::Screen& next, int row,
                                   int column) {
    int counts[8] = {};
    for (int r = row; r <= painter.rows(); ++r)
        for (int c = r == row ? column : 1; c <= model::kColumns; ++c)
            if (painter.isBlank(next.at(r, c).glyph) && !next.at(r, c).attribute.blink())
                ++counts[next.at(r, c).attribute.background()];
    std::vector<int> order;
    for (int b = 0; b < 8; ++b)
        if (counts[b] > 0) order.push_back(b);
    std::stable_sort(order.begin(), order.end(),
                     [&counts](int a, int b) { return counts[a] > counts[b]; });
    if (order.size() > 2) order.resize(2);
    return order;
}

// Whether erasing from `from` to the end of the display could come to
// `bytes` or fewer: the erase takes three bytes, and after it every run of
// glyphs that are not blanks must be written again, at one byte the least.
// Stops counting as soon as the answer is no.
bool erasingMayDoAsWell(const Painter& painter, const model::Screen& next, Position from,
                        std::size_t bytes) {
    std::size_t least = 3;
    for (int r = from.row; r <= painter.rows(); ++r) {
        bool inRun = false;
        for (int c = r == from.row ? from.column : 1; c <= model::kColumns; ++c) {
            const bool glyph = !painter.isBlank(next.at(r, c).glyph);
            if (glyph && !inRun && ++least > bytes) return false;
            inRun = glyph;
        }
    }
    return true;
}

}  // namespace

WindowFit windowFit(int rows, int columns) {
    if (rows <= 0 || columns <= 0) return WindowFit::whole;
    if (columns < model::kColumns || rows < model::kRows - 1) return WindowFit::tooSmall;
    return rows < model::kRows ? WindowFit::folded : WindowFit::whole;
}

namespace {

std::string rgbCode(const char* selector, int color) {
    const Rgb& rgb = kClassicPalette[color];
    std::string s = selector;
    s += ";2";
    for (int part : {rgb.red, rgb.green, rgb.blue}) {
        s += ';';
        appendNumber(s, part);
    }
    return s;
}

std::string indexedCode(const char* selector, int color) {
    std::string s = selector;
    s += ";5;";
    appendNumber(s, nearestOf256(color));
    return s;
}

std::string colorCode(ColorMode mode, bool foreground, int color) {
    if (mode == ColorMode::trueColor) return rgbCode(foreground ? "38" : "48", color);
    if (mode == ColorMode::indexed256) return indexedCode(foreground ? "38" : "48", color);
    std::string s;
    appendNumber(s, (foreground ? (color < 8 ? 30 : 90) : 40) + kAnsiOfVga[color & 7]);
    return s;
}

// The screen as a terminal without colours shows it. What a colour told
// apart is kept where it stood out: the background most cells have is the
// paper, and every cell on another one stands on background 7, which the
// codes turn into reverse video. Blinking stays.
model::Screen monochrome(const model::Screen& screen) {
    int counts[8] = {};
    for (int r = 1; r <= model::kRows; ++r)
        for (int c = 1; c <= model::kColumns; ++c) ++counts[screen.at(r, c).attribute.background()];
    const int paper = static_cast<int>(std::max_element(std::begin(counts), std::end(counts)) -
                                       std::begin(counts));
    model::Screen out = screen;
    for (int r = 1; r <= model::kRows; ++r) {
        for (int c = 1; c <= model::kColumns; ++c) {
            model::Attribute& attribute = out.at(r, c).attribute;
            attribute = model::Attribute::make(7, attribute.background() == paper ? 0 : 7,
                                               attribute.blink());
        }
    }
    return out;
}

}  // namespace

Renderer::Renderer(Capabilities terminal) : terminal_(std::move(terminal)) {
    auto codes = std::make_shared<SgrCodes>();
    if (terminal_.colorless) {
        // The screens come here as monochrome() makes them: the terminal's
        // own pen on background 0, reverse video on the other.
        if (terminal_.reverse) codes->background.fill(std::string(1, '7'));
        codes->background[0].clear();
        codes->offOnlyByReset = true;
    } else {
        for (int c = 0; c < 16; ++c) codes->foreground[c] = colorCode(terminal_.colors, true, c);
        for (int c = 0; c < 8; ++c) codes->background[c] = colorCode(terminal_.colors, false, c);
    }
    for (int g = 0; g < 256; ++g) {
        const auto glyph = static_cast<std::uint8_t>(g);
        codes->blanks[g] =
            !terminal_.glyphs.inLineDrawing(glyph) && terminal_.glyphs.bytes(glyph) == " ";
    }
    codes_ = std::move(codes);
}

void Renderer::setWindow(int rows, int columns) {
    windowRows_ = rows;
    windowColumns_ = columns;
    rows_ = windowFit(rows, columns) == WindowFit::folded ? model::kRows - 1 : model::kRows;
    known_ = false;
}

std::string Renderer::frame(const model::Screen& asked) {
    std::optional<model::Screen> colorless;
    if (terminal_.colorless) colorless = monochrome(asked);
    const model::Screen& next = colorless ? *colorless : asked;
    const std::optional<Position> cursor =
        known_ ? std::optional<Position>(Position{shown_.cursorRow, shown_.cursorColumn})
               : std::nullopt;
    Painter start(terminal_, *codes_, rows_, windowRows_, windowColumns_, shown_, known_, cursor,
                  pen_);
    // A row the game left as it was in the last frame already looks as it
    // should, for that frame made every cell look like it; only the cell
    // under a visible cursor, which must then be exact, may need more. So a
    // key's echo looks at the rows it changed, not at the whole screen.
    std::bitset<model::kRows + 1> settled;
    if (known_)
        for (int r = 1; r <= rows_; ++r)
            settled[static_cast<std::size_t>(r)] =
                std::equal(&next.at(r, 1), &next.at(r, 1) + model::kColumns, &last_.at(r, 1)) &&
                !(next.cursorVisible && shownRow(next, rows_) == r);
    start.skip(settled);

    std::optional<Position> firstChange;
    for (int r = 1; r <= rows_ && !firstChange; ++r)
        if (start.rowNeeds(next, r))
            for (int c = 1; c <= model::kColumns && !firstChange; ++c)
                if (start.needs(next, r, c)) firstChange = Position{r, c};

    // Cell by cell, row by row; and, where the terminal erases in the current
    // background and the window is the screen, erasing the rest of the
    // display first in the colour most of it has. Of ways that cost the
    // same, erasing is taken.
    const auto paintAll = [&next](Painter& painter) {
        for (int r = 1; r <= painter.rows(); ++r) painter.paintRow(next, r);
        painter.setLineDrawing(false);
    };
    // On a terminal whose cells are known, cell by cell comes first: most
    // frames change a few cells, and its bytes then tell whether erasing
    // could do as well at all before the rest of the screen is drawn again.
    std::optional<Painter> cells;
    if (known_) {
        cells = start;
        paintAll(*cells);
    }
    std::optional<Painter> best;
    const auto consider = [&best](Painter&& painter) {
        if (!best || painter.out.size() < best->out.size()) best = std::move(painter);
    };
    const TerminalMoves& moves = terminal_.moves;
    if (firstChange && moves.backgroundErase && moves.eraseDisplay && start.windowIsScreen() &&
        (!cells || erasingMayDoAsWell(start, next, *firstChange, cells->out.size()))) {
        for (int background :
             commonBackgrounds(start, next, firstChange->row, firstChange->column)) {
            Painter painter = start;
            painter.eraseBelow(firstChange->row, firstChange->column, background,
                               next.at(firstChange->row, firstChange->column).attribute);
            paintAll(painter);
            consider(std::move(painter));
        }
    }
    // Drawn from nothing, the window is first cleared, and then every row
    // takes a move and at least one write or erase of three bytes or more:
    // when erasing has done better than that already, nothing is left to try.
    const std::size_t leastFromNothing =
        std::strlen(kClearWindow) + static_cast<std::size_t>(rows_) * 4;
    if (cells) {
        consider(std::move(*cells));
    } else if (!best || best->out.size() > leastFromNothing) {
        Painter painter = start;
        painter.clearWindow();
        paintAll(painter);
        consider(std::move(painter));
    }
    Painter& chosen = *best;

    // A visible cursor would be seen running over the cells as they change.
    bool cursorShown = known_ && shown_.cursorVisible;
    const bool hideWhileDrawing =
        !known_ || (cursorShown && chosen.out.size() > kDrawnUnderVisibleCursor);
    if (next.cursorVisible) chosen.moveTo(shownRow(next, rows_), shownColumn(next));

    std::string out;
    if (hideWhileDrawing) {
        out += kHideCursor;
        cursorShown = false;
    }
    out += chosen.out;
    if (next.cursorVisible && !cursorShown) out += kShowCursor;
    if (!next.cursorVisible && cursorShown) out += kHideCursor;

    shown_ = chosen.shown();
    shown_.cursorVisible = next.cursorVisible;
    last_ = next;
    if (const auto at = chosen.cursor()) {
        shown_.cursorRow = at->row;
        shown_.cursorColumn = at->column;
        pen_ = chosen.pen();
        known_ = chosen.penSet();
    } else {
        known_ = false;  // nothing was drawn, nothing more is known
    }
    return out;
}

std::string renderTooSmall(int rows, int columns) {
    std::string size;
    appendNumber(size, columns);
    size += 'x';
    appendNumber(size, rows);

    std::vector<std::string> lines;
    std::string whole = "Finestra troppo piccola: servono almeno 80x24 (ora ";
    whole += size;
    whole += ')';
    if (static_cast<int>(whole.size()) <= columns) {
        lines.push_back(whole);
    } else {
        std::string now = "(ora ";
        now += size;
        now += ')';
        lines = {"Finestra troppo piccola:", "servono almeno 80x24", now};
    }

    std::string out = kHideCursor;
    out += kClearWindow;
    const int count = std::min(static_cast<int>(lines.size()), std::max(rows, 1));
    const int top = std::max(1, (rows - count) / 2 + 1);
    for (int i = 0; i < count; ++i) {
        std::string& line = lines[i];
        if (static_cast<int>(line.size()) > columns) line.resize(std::max(columns, 1));
        const int column = std::max(1, (columns - static_cast<int>(line.size())) / 2 + 1);
        out += "\x1b[";
        appendNumber(out, top + i);
        out += ';';
        appendNumber(out, column);
        out += 'H';
        out += line;
    }
    return out;
}

}  // namespace poker::render

#include "console/renderer.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "console/palette.h"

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
constexpr int kPastEnd = kColumns + 1;

class Writer {
  public:
    Writer(std::string& out, const Capabilities& terminal)
        : out_(out), terminal_(terminal), glyphs_(terminal.glyphs) {}

    void setKnownCursor(int row, int column) { cursor_ = Position{row, column}; }
    // Only while the cursor is known.
    int cursorColumn() const { return cursor_->column; }
    bool cursorAt(int row, int column) const {
        return cursor_ && cursor_->row == row && cursor_->column == column;
    }

    void moveTo(int row, int column) {
        if (cursorAt(row, column)) return;
        out_ += bestMove(row, column);
        cursor_ = Position{row, column};
    }
    std::size_t moveCost(int row, int column) const { return bestMove(row, column).size(); }

    // Writes the cell at the cursor, which must be known.
    void put(const Cell& cell) {
        setPen(cell.attribute);
        setLineDrawing(glyphs_.inLineDrawing(cell.glyph));
        out_ += glyphs_.bytes(cell.glyph);
        ++cursor_->column;
    }

    // The line-drawing set is on only while its glyphs are written; a frame
    // ends with it off, so that between frames the terminal is in its
    // ordinary set. Its state is unknown before a frame drawn from scratch.
    void setLineDrawing(bool on) {
        if (!glyphs_.usesLineDrawing() || lineDrawing_ == on) return;
        out_ += on ? glyphs_.enterLineDrawing() : glyphs_.leaveLineDrawing();
        lineDrawing_ = on;
    }
    void assumeOrdinarySet() { lineDrawing_ = false; }

    // What it would cost to reach `column` on the cursor's row by writing the
    // cells in between again, or nothing when they need another pen.
    std::optional<std::size_t> rewriteCost(const Screen& screen, int row, int column) const {
        if (!cursor_ || cursor_->row != row || cursor_->column >= column || !pen_)
            return std::nullopt;
        std::size_t bytes = 0;
        bool lineDrawing = lineDrawing_.value_or(false);
        for (int c = cursor_->column; c < column; ++c) {
            const Cell& cell = screen.at(row, c);
            if (cell.attribute != *pen_) return std::nullopt;
            if (glyphs_.inLineDrawing(cell.glyph) != lineDrawing) {
                lineDrawing = !lineDrawing;
                bytes +=
                    (lineDrawing ? glyphs_.enterLineDrawing() : glyphs_.leaveLineDrawing()).size();
            }
            bytes += glyphs_.bytes(cell.glyph).size();
        }
        return bytes;
    }
    void raw(const char* text) { out_ += text; }

  private:
    struct Position {
        int row, column;
    };

    // The shortest way there: absolute, along the row, or to the start of the next.
    std::string bestMove(int row, int column) const {
        std::string best = absoluteMove(row, column);
        std::string other;
        if (cursor_ && cursor_->row == row)
            other = sameRowMove(column);
        else if (cursor_ && cursor_->row + 1 == row && column == 1)
            other = "\r\n";
        if (!other.empty() && other.size() < best.size()) best = other;
        return best;
    }

    static std::string absoluteMove(int row, int column) {
        std::string s = "\x1b[";
        if (row != 1 || column != 1) {
            appendNumber(s, row);
            if (column != 1) {
                s += ';';
                appendNumber(s, column);
            }
        }
        s += 'H';
        return s;
    }

    std::string sameRowMove(int column) const {
        std::string s;
        int from = cursor_->column;
        if (from == kPastEnd || column == 1) {
            s += '\r';
            from = 1;
        }
        if (column == from) return s;
        s += "\x1b[";
        const int distance = column > from ? column - from : from - column;
        if (distance != 1) appendNumber(s, distance);
        s += column > from ? 'C' : 'D';
        return s;
    }

    void setPen(Attribute attribute) {
        if (pen_ && *pen_ == attribute) return;
        std::string parameters;
        const auto add = [&parameters](const std::string& p) {
            if (!parameters.empty()) parameters += ';';
            parameters += p;
        };
        if (!pen_) add("0");
        if (!pen_ || pen_->foreground() != attribute.foreground())
            add(foregroundCode(attribute.foreground()));
        if (!pen_ || pen_->background() != attribute.background())
            add(backgroundCode(attribute.background()));
        if (!pen_ ? attribute.blink() : pen_->blink() != attribute.blink())
            add(attribute.blink() ? "5" : "25");
        out_ += "\x1b[";
        out_ += parameters;
        out_ += 'm';
        pen_ = attribute;
    }

    std::string foregroundCode(int colour) const {
        if (terminal_.colours == ColourMode::trueColour) return rgbCode("38", colour);
        if (terminal_.colours == ColourMode::indexed256) return indexedCode("38", colour);
        std::string s;
        appendNumber(s, (colour < 8 ? 30 : 90) + kAnsiOfVga[colour & 7]);
        return s;
    }
    std::string backgroundCode(int colour) const {
        if (terminal_.colours == ColourMode::trueColour) return rgbCode("48", colour);
        if (terminal_.colours == ColourMode::indexed256) return indexedCode("48", colour);
        std::string s;
        appendNumber(s, 40 + kAnsiOfVga[colour & 7]);
        return s;
    }
    static std::string rgbCode(const char* selector, int colour) {
        const Rgb& rgb = kClassicPalette[colour];
        std::string s = selector;
        s += ";2";
        for (int part : {rgb.red, rgb.green, rgb.blue}) {
            s += ';';
            appendNumber(s, part);
        }
        return s;
    }
    static std::string indexedCode(const char* selector, int colour) {
        std::string s = selector;
        s += ";5;";
        appendNumber(s, nearestOf256(colour));
        return s;
    }

    std::string& out_;
    const Capabilities& terminal_;
    const GlyphEncoding& glyphs_;
    std::optional<bool> lineDrawing_;
    std::optional<Position> cursor_;
    std::optional<Attribute> pen_;
};

constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";
// Back to the terminal's own colours before clearing, so that the part of a
// larger window outside the screen is blank in them.
constexpr const char* kClearWindow = "\x1b[0m\x1b[2J";

int shownColumn(const Screen& screen) {
    return std::clamp(screen.cursorColumn, 1, kColumns);
}
int shownRow(const Screen& screen, int rows) {
    return std::clamp(screen.cursorRow, 1, rows);
}

}  // namespace

WindowFit windowFit(int rows, int columns) {
    if (rows <= 0 || columns <= 0) return WindowFit::whole;
    if (columns < kColumns || rows < kRows - 1) return WindowFit::tooSmall;
    return rows < kRows ? WindowFit::folded : WindowFit::whole;
}

std::string renderFrame(const Screen* previous, const Screen& next, const Capabilities& terminal,
                        int rows) {
    std::string out;
    Writer writer(out, terminal);
    // The frame before this one left the ordinary set on.
    if (previous != nullptr) writer.assumeOrdinarySet();

    bool changes = previous == nullptr;
    for (int r = 1; r <= rows && !changes; ++r)
        changes = std::memcmp(&previous->at(r, 1), &next.at(r, 1), sizeof(Cell) * kColumns) != 0;

    // A visible cursor would be seen running over the cells as they change.
    bool cursorShown = previous != nullptr && previous->cursorVisible;
    if (cursorShown) writer.setKnownCursor(shownRow(*previous, rows), shownColumn(*previous));
    if (changes && (cursorShown || previous == nullptr)) {
        writer.raw(kHideCursor);
        cursorShown = false;
    }
    if (previous == nullptr) writer.raw(kClearWindow);

    for (int r = 1; r <= rows && changes; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            const Cell& cell = next.at(r, c);
            if (previous != nullptr && previous->at(r, c) == cell) continue;
            // Across a short run of unchanged cells in the current colours,
            // writing them again is cheaper than a cursor move.
            if (const auto rewrite = writer.rewriteCost(next, r, c);
                rewrite && *rewrite <= writer.moveCost(r, c)) {
                for (int k = writer.cursorColumn(); k < c; ++k) writer.put(next.at(r, k));
            } else {
                writer.moveTo(r, c);
            }
            writer.put(cell);
        }
        if (r < rows && previous == nullptr) writer.moveTo(r + 1, 1);
    }
    writer.setLineDrawing(false);

    if (next.cursorVisible) {
        writer.moveTo(shownRow(next, rows), shownColumn(next));
        if (!cursorShown) writer.raw(kShowCursor);
    } else if (cursorShown) {
        writer.raw(kHideCursor);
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

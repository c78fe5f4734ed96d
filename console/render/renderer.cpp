#include "console/render/renderer.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <optional>
#include <vector>

#include "console/model/fold.h"
#include "console/render/painter.h"
#include "console/render/palette.h"

namespace poker::render {

namespace {

constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";

// Hiding the cursor while a frame is drawn costs twelve bytes. A frame this
// small goes out in one write and reaches the terminal in one piece, so the
// cursor is never seen running over its cells.
constexpr std::size_t kDrawnUnderVisibleCursor = 64;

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

std::string Renderer::lastFrame(const model::Screen& next, int lines) {
    const int windowRows = windowRows_ > 0 ? windowRows_ : rows_;
    // The lowest row of `screen` that shows a glyph, 0 for none.
    const auto bottom = [this](const model::Screen& screen) {
        for (int r = rows_; r >= 1; --r)
            for (int c = 1; c <= model::kColumns; ++c)
                if (!codes_->blanks[screen.at(r, c).glyph]) return r;
        return 0;
    };
    const auto fits = [&](const model::Screen& screen) {
        return bottom(screen) + lines + 1 <= windowRows;
    };
    model::Screen last = next;
    last.cursorVisible = false;  // it goes under the frame
    // Rows of nothing but blanks and box lines are left out, the topmost
    // first, as long as the room is short: a 24-row window's ranking gives up
    // the frame's top line and its first separator.
    for (model::Screen folded = last; !fits(folded) && bottom(folded) > 1;) {
        const int row = model::foldedRow(folded, bottom(folded));
        if (!model::canDoWithout(folded, row)) break;
        folded = model::fold(folded, row);
        if (fits(folded)) last = folded;
    }
    std::string out;
    if (fits(last)) {
        out = frame(last);
        out += "\x1b[0m";
        out += bestMove(std::nullopt, bottom(last) + 1, 1);
        out += "\x1b[J";
    } else {
        out = kClearedLastFrame;
    }
    known_ = false;
    return out;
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

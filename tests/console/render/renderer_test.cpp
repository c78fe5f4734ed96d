#include "console/render/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "console/model/cp437.h"
#include "console/render/palette.h"
#include "support/busy_screen.h"
#include "support/emulator.h"
#include "support/sgr_parameters.h"

using namespace poker;
using namespace poker::model;
using namespace poker::render;

namespace {

// Where each text-screen colour must land among the terminal's sixteen: ANSI
// counts red first, the text screen blue first.
constexpr int kAnsiIndex[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// The classic palette, for terminals with 24-bit colour.
constexpr unsigned kVgaRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

Emulator::Color expectedColor(int vga, ColorMode mode) {
    Emulator::Color c;
    if (mode == ColorMode::sixteen) {
        c.indexed = true;
        c.index = kAnsiIndex[vga];
    } else if (mode == ColorMode::indexed256) {
        c.indexed = true;
        c.index = nearestOf256(vga);
    } else {
        c.red = static_cast<int>(kVgaRgb[vga] >> 16);
        c.green = static_cast<int>((kVgaRgb[vga] >> 8) & 0xFF);
        c.blue = static_cast<int>(kVgaRgb[vga] & 0xFF);
    }
    return c;
}

// Checks every cell of the screen in the emulator as a player sees it: a
// blank shows no foreground, except under a visible cursor; returns how many
// differ.
int mismatches(const Emulator& emulator, const Screen& screen, ColorMode mode, int rows = kRows) {
    int wrong = 0;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            const Cell& cell = screen.at(r, c);
            const Emulator::Glyph shown = emulator.at(r, c);
            const bool underCursor = screen.cursorVisible &&
                                     r == std::clamp(screen.cursorRow, 1, rows) &&
                                     c == std::clamp(screen.cursorColumn, 1, kColumns);
            const bool blank = cp437::codePoint(cell.glyph) == U' ' && !underCursor;
            const bool same =
                shown.character == cp437::codePoint(cell.glyph) && shown.width == 1 &&
                shown.background == expectedColor(cell.attribute.background(), mode) &&
                shown.blink == cell.attribute.blink() &&
                (blank || shown.foreground == expectedColor(cell.attribute.foreground(), mode));
            if (!same && ++wrong <= 5)
                ADD_FAILURE() << "cell " << r << "," << c << ": code " << int(cell.glyph)
                              << " shown as U+" << std::hex << unsigned(shown.character) << std::dec
                              << " fg " << shown.foreground.index << " bg "
                              << shown.background.index;
        }
    }
    return wrong;
}

// The cells of a larger window outside the screen: blank in the terminal's
// own colours.
bool outsideIsUntouched(const Emulator& emulator) {
    for (int r = 1; r <= emulator.rows(); ++r)
        for (int c = r <= kRows ? kColumns + 1 : 1; c <= emulator.columns(); ++c)
            if (emulator.at(r, c).character != U' ' || !emulator.at(r, c).background.isDefault)
                return false;
    return true;
}

// A terminal in the modes our terminal code sets: no wrap at the last column.
void inOurModes(Emulator& emulator) {
    emulator.feed("\x1b[?7l");
}

constexpr ColorMode kModes[] = {ColorMode::sixteen, ColorMode::indexed256, ColorMode::trueColor};
const char* nameOf(ColorMode mode) {
    return mode == ColorMode::sixteen      ? "16 colours"
           : mode == ColorMode::indexed256 ? "256 colours"
                                           : "24-bit colour";
}

// A renderer for a terminal with these moves, in a window of that size.
Renderer rendererFor(ColorMode mode, const TerminalMoves& moves, int rows, int columns) {
    Capabilities terminal{mode};
    terminal.moves = moves;
    Renderer renderer(terminal);
    renderer.setWindow(rows, columns);
    return renderer;
}
Renderer xterm(ColorMode mode = ColorMode::sixteen) {
    return rendererFor(mode, kXtermMoves, kRows, kColumns);
}

}  // namespace

TEST(Renderer, AFullFrameShowsEveryGlyphColorAndBlinkTopLeftInALargerWindow) {
    for (ColorMode mode : kModes) {
        for (const TerminalMoves& moves : {kXtermMoves, TerminalMoves{}}) {
            SCOPED_TRACE(nameOf(mode));
            SCOPED_TRACE(moves.repeat ? "xterm's moves" : "cells only");
            Emulator emulator(30, 100);
            inOurModes(emulator);
            emulator.feed("\x1b[44mleft over from before\x1b[28;90Hand here");
            Screen screen = busyScreen();
            screen.cursorRow = 5;
            screen.cursorColumn = 10;
            screen.cursorVisible = true;

            Renderer renderer = rendererFor(mode, moves, 30, 100);
            emulator.feed(renderer.frame(screen));

            EXPECT_EQ(mismatches(emulator, screen, mode), 0);
            EXPECT_TRUE(outsideIsUntouched(emulator));
            EXPECT_TRUE(emulator.cursorVisible());
            EXPECT_EQ(emulator.cursorRow(), 5);
            EXPECT_EQ(emulator.cursorColumn(), 10);
        }
    }
}

TEST(Renderer, AnUpdateWritesOnlyTheCellsThatChanged) {
    Emulator emulator(kRows, kColumns);
    inOurModes(emulator);
    const Screen before = busyScreen();
    Renderer renderer = xterm();
    emulator.feed(renderer.frame(before));
    // A mark the update must leave alone: it is not among the changes.
    emulator.feed("\x1b[0;37;40m\x1b[12;40H#");

    Screen after = before;
    after.at(3, 7).glyph = 4;                                    // another glyph
    after.at(3, 8).attribute = Attribute::make(14, 1, false);    // other colours only
    after.at(25, 80) = Cell{218, Attribute::make(12, 4, true)};  // the last cell
    after.at(1, 1).attribute = Attribute::make(7, 0, !before.at(1, 1).attribute.blink());
    const std::string update = renderer.frame(after);
    emulator.feed(update);

    EXPECT_EQ(emulator.at(12, 40).character, U'#');
    EXPECT_EQ(emulator.at(3, 7).character, U'♦');
    Screen withMark = after;
    withMark.at(12, 40) = Cell{'#', Attribute::make(7, 0, false)};
    EXPECT_EQ(mismatches(emulator, withMark, ColorMode::sixteen), 0);
    EXPECT_LT(update.size(), 120u) << "four cells, not a repaint";
    EXPECT_EQ(renderer.frame(after), "") << "nothing changed, nothing written";
}

namespace {

// Screens that put each of the renderer's ways to the test: the whole screen
// in one colour, blank rows, runs of one glyph, cells scattered in many
// colours, and the cursor coming and going over them.
class FrameMaker {
  public:
    explicit FrameMaker(unsigned seed) : chance_(seed) {}

    Screen next(const Screen& previous) {
        Screen s = previous;
        switch (pick(0, 5)) {
            case 0:  // a new colour everywhere, and some text on it
                s.fill(Attribute::make(pick(0, 15), pick(0, 7), false));
                for (int k = pick(0, 4); k > 0; --k) run(s, false);
                break;
            case 1:  // blank rows
                for (int k = pick(1, 6); k > 0; --k) {
                    const Attribute a = anyAttribute();
                    const int row = pick(1, kRows);
                    for (int c = 1; c <= kColumns; ++c) s.at(row, c) = Cell{' ', a};
                }
                break;
            case 2:  // runs of one glyph, blanks among them
                for (int k = pick(1, 8); k > 0; --k) run(s, true);
                break;
            case 3:  // scattered cells in many colours
                for (int k = pick(1, 40); k > 0; --k)
                    s.at(pick(1, kRows), pick(1, kColumns)) = Cell{anyGlyph(), anyAttribute()};
                break;
            case 4:  // blanks of other foregrounds, which show only under the cursor, and
                     // blinking
                for (int k = pick(1, 200); k > 0; --k) {
                    Cell& cell = s.at(pick(1, kRows), pick(1, kColumns));
                    if (cp437::codePoint(cell.glyph) == U' ')
                        cell.attribute = Attribute::make(pick(0, 15), cell.attribute.background(),
                                                         pick(0, 1) == 1);
                }
                break;
            default:  // only the cursor
                break;
        }
        s.cursorVisible = pick(0, 2) != 0;
        s.cursorRow = pick(1, kRows);
        s.cursorColumn = pick(1, kColumns + 1);
        return s;
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(chance_); }
    Attribute anyAttribute() { return Attribute::make(pick(0, 15), pick(0, 7), pick(0, 6) == 0); }
    std::uint8_t anyGlyph() {
        // Blanks (code 0 shows as one too), box glyphs of one to three UTF-8
        // bytes, letters, and anything at all.
        static constexpr std::uint8_t kCommon[] = {' ', 0, 196, 205, 179, 186, 'A', 'z', 255, 219};
        if (pick(0, 3) != 0) return kCommon[pick(0, 9)];
        return static_cast<std::uint8_t>(pick(0, 255));
    }
    void run(Screen& s, bool mayBeBlank) {
        const Cell cell{mayBeBlank && pick(0, 2) == 0 ? std::uint8_t{' '} : anyGlyph(),
                        anyAttribute()};
        const int row = pick(1, kRows);
        const int column = pick(1, kColumns);
        const int length = pick(1, kColumns);
        for (int c = column; c < column + length && c <= kColumns; ++c) s.at(row, c) = cell;
    }

    std::mt19937 chance_;
};

}  // namespace

// Frame after frame the terminal must show exactly what was asked, whichever
// moves it has and whatever its window: with "bce" erasing is the cheap way
// to whole rows and screens of one colour; without it erasing would leave
// the terminal's own colours, so it must not be used; a larger window must
// keep its part outside the screen untouched.
TEST(Renderer, RandomFramesComeOutExactlyWithAndWithoutBackgroundErase) {
    {
        Emulator withoutBce(kRows, kColumns);
        withoutBce.eraseInDefaultColors();
        withoutBce.feed("\x1b[41m\x1b[2J\x1b[5;5H\x1b[44m\x1b[3X\x1b[K");
        ASSERT_TRUE(withoutBce.at(1, 1).background.isDefault);
        ASSERT_TRUE(withoutBce.at(5, 6).background.isDefault);
        ASSERT_TRUE(withoutBce.at(5, 70).background.isDefault);
        withoutBce.feed("x");
        ASSERT_EQ(withoutBce.at(5, 5).background.index, 4) << "the pen is given back";
    }
    TerminalMoves noBce = kXtermMoves;
    noBce.backgroundErase = false;
    const struct {
        const char* what;
        TerminalMoves moves;
        bool emulatorErasesInPen;
        int rows, columns;
    } terminals[] = {
        {"xterm, 80x25", kXtermMoves, true, kRows, kColumns},
        {"xterm, a larger window", kXtermMoves, true, 30, 100},
        {"xterm, a window of unknown size", kXtermMoves, true, 0, 0},
        {"xterm, a window of 24 rows", kXtermMoves, true, kRows - 1, kColumns},
        {"without bce, 80x25", noBce, false, kRows, kColumns},
        {"without bce, a larger window", noBce, false, 30, 100},
        {"cells only", TerminalMoves{}, false, kRows, kColumns},
    };
    for (const auto& t : terminals) {
        for (ColorMode mode : kModes) {
            SCOPED_TRACE(t.what);
            SCOPED_TRACE(nameOf(mode));
            Emulator emulator(t.rows > 0 ? t.rows : kRows, t.columns > 0 ? t.columns : kColumns);
            inOurModes(emulator);
            if (!t.emulatorErasesInPen) emulator.eraseInDefaultColors();
            Renderer renderer = rendererFor(mode, t.moves, t.rows, t.columns);
            FrameMaker maker(11);
            Screen screen;
            for (int frame = 0; frame < 150; ++frame) {
                screen = maker.next(screen);
                // Now and then from nothing, as after a resize or Ctrl+Z.
                if (frame % 50 == 25) renderer.forget();
                emulator.feed(renderer.frame(screen));
                const int rows = std::min(emulator.rows(), kRows);
                ASSERT_EQ(mismatches(emulator, screen, mode, rows), 0) << "frame " << frame;
                ASSERT_TRUE(outsideIsUntouched(emulator)) << "frame " << frame;
                ASSERT_EQ(emulator.cursorVisible(), screen.cursorVisible) << "frame " << frame;
                if (screen.cursorVisible) {
                    ASSERT_EQ(emulator.cursorRow(), std::min(screen.cursorRow, rows))
                        << "frame " << frame;
                    ASSERT_EQ(emulator.cursorColumn(), std::min(screen.cursorColumn, kColumns))
                        << "frame " << frame;
                }
            }
        }
    }
}

// The reason for the moves: a screen of one colour, a row of one glyph, cost
// a few bytes where the terminal has them, and every cell where it has not.
TEST(Renderer, ScreensOfOneColorAndRunsOfOneGlyphCostAFewBytes) {
    Screen red;
    red.fill(Attribute::make(0, 4, false));
    Screen blue = red;
    blue.fill(Attribute::make(14, 1, false));
    blue.at(12, 40).glyph = 'X';
    Screen framed = blue;
    for (int c = 2; c <= 79; ++c) framed.at(2, c).glyph = 205;  // ═, three bytes of UTF-8

    Renderer xtermRenderer = xterm(ColorMode::trueColor);
    EXPECT_LT(xtermRenderer.frame(red).size(), 50u);
    EXPECT_LT(xtermRenderer.frame(blue).size(), 70u);
    EXPECT_LT(xtermRenderer.frame(framed).size(), 20u);

    Renderer cellsOnly = rendererFor(ColorMode::trueColor, TerminalMoves{}, kRows, kColumns);
    EXPECT_GT(cellsOnly.frame(red).size(), 2000u);
    EXPECT_GT(cellsOnly.frame(framed).size(), 2000u);
}

// Frame after frame of scattered changes, the way a game draws: runs of a
// few cells, neighbours with gaps between them, the last column, the cursor
// coming and going. The terminal must end up showing each frame exactly.
TEST(Renderer, ManyUpdatesInARowKeepTheTerminalFaithful) {
    for (ColorMode mode : kModes) {
        SCOPED_TRACE(nameOf(mode));
        Emulator emulator(kRows, kColumns);
        inOurModes(emulator);
        std::mt19937 chance(7);
        const auto pick = [&chance](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(chance);
        };
        Renderer renderer = xterm(mode);
        Screen previous;
        emulator.feed(renderer.frame(previous));
        for (int frame = 0; frame < 300; ++frame) {
            Screen next = previous;
            const Attribute pen = Attribute::make(pick(0, 15), pick(0, 7), pick(0, 5) == 0);
            for (int run = pick(0, 6); run > 0; --run) {
                const int row = pick(1, kRows);
                const int column = pick(1, kColumns);
                const int length = pick(1, 6);
                for (int c = column; c < column + length && c <= kColumns; c += pick(1, 3))
                    next.at(row, c) = Cell{
                        static_cast<std::uint8_t>(pick(0, 255)),
                        pick(0, 3) == 0 ? Attribute::make(pick(0, 15), pick(0, 7), false) : pen};
            }
            next.cursorVisible = pick(0, 1) == 1;
            next.cursorRow = pick(1, kRows);
            next.cursorColumn = pick(1, kColumns + 1);
            emulator.feed(renderer.frame(next));
            ASSERT_EQ(mismatches(emulator, next, mode), 0) << "frame " << frame;
            ASSERT_EQ(emulator.cursorVisible(), next.cursorVisible) << "frame " << frame;
            if (next.cursorVisible) {
                ASSERT_EQ(emulator.cursorRow(), next.cursorRow) << "frame " << frame;
                ASSERT_EQ(emulator.cursorColumn(), std::min(next.cursorColumn, kColumns))
                    << "frame " << frame;
            }
            previous = next;
        }
    }
}

TEST(Renderer, TheCursorIsShownOnlyWhenTheScreenSaysSoAndWhereItSays) {
    Emulator emulator(kRows, kColumns);
    inOurModes(emulator);
    Renderer renderer = xterm();
    Screen hidden;
    emulator.feed(renderer.frame(hidden));
    EXPECT_FALSE(emulator.cursorVisible());

    Screen shown = hidden;
    shown.cursorVisible = true;
    shown.cursorRow = 24;
    shown.cursorColumn = 81;  // just past the last column: shown on it
    emulator.feed(renderer.frame(shown));
    EXPECT_TRUE(emulator.cursorVisible());
    EXPECT_EQ(emulator.cursorRow(), 24);
    EXPECT_EQ(emulator.cursorColumn(), 80);

    Screen moved = shown;
    moved.cursorRow = 3;
    moved.cursorColumn = 5;
    moved.at(3, 80).glyph = 'x';  // the cursor comes back along the row from the last column
    emulator.feed(renderer.frame(moved));
    EXPECT_TRUE(emulator.cursorVisible());
    EXPECT_EQ(emulator.cursorRow(), 3);
    EXPECT_EQ(emulator.cursorColumn(), 5);
    EXPECT_EQ(emulator.at(3, 80).character, U'x');

    emulator.feed(renderer.frame(hidden));
    EXPECT_FALSE(emulator.cursorVisible());
}

// A frame looks again only at the rows the game changed, and at the row of
// a visible cursor: a blank under it, drawn before in whatever foreground was
// cheapest, must now show its own.
TEST(Renderer, TheCursorOnARowThatDidNotChangeShowsItsCellInItsOwnColors) {
    for (ColorMode mode : kModes) {
        SCOPED_TRACE(nameOf(mode));
        Emulator emulator(kRows, kColumns);
        inOurModes(emulator);
        Renderer renderer = xterm(mode);
        Screen screen;
        screen.fill(Attribute::make(7, 1, false));
        for (int c = 30; c <= 50; ++c) screen.at(10, c) = Cell{'#', Attribute::make(14, 1, false)};
        emulator.feed(renderer.frame(screen));
        // Blanked again: the terminal's cells may keep the yellow of the pen.
        for (int c = 30; c <= 50; ++c) screen.at(10, c) = Cell{' ', Attribute::make(7, 1, false)};
        screen.at(10, 60) = Cell{'!', Attribute::make(14, 1, false)};
        emulator.feed(renderer.frame(screen));
        ASSERT_EQ(mismatches(emulator, screen, mode), 0);
        for (const int column : {30, 40, 50}) {
            SCOPED_TRACE(column);
            screen.cursorVisible = true;
            screen.cursorRow = 10;
            screen.cursorColumn = column;
            emulator.feed(renderer.frame(screen));
            EXPECT_EQ(mismatches(emulator, screen, mode), 0);
            screen.cursorRow = 11;  // off the row, which then needs nothing
            EXPECT_LE(renderer.frame(screen).size(), std::string_view("\x1b[11;80H").size())
                << "only the cursor moves";
        }
    }
}

// A terminal without colours (vt100): no colour code at all; what stands on
// a background of its own shows in reverse video where the terminal has it,
// and goes back to the plain pen by the one way every terminal knows.
TEST(Renderer, WithoutColorsWhatStandsOnABackgroundOfItsOwnIsInReverseVideo) {
    for (const bool reverse : {true, false}) {
        SCOPED_TRACE(reverse ? "with reverse video" : "without");
        Capabilities terminal;
        terminal.colorless = true;
        terminal.reverse = reverse;
        Renderer renderer(terminal);
        renderer.setWindow(kRows, kColumns);
        Emulator emulator(kRows, kColumns);
        inOurModes(emulator);

        Screen screen;
        screen.fill(Attribute::make(14, 1, false));  // the paper: blue
        for (int c = 12; c <= 67; ++c) screen.at(12, c) = Cell{'Q', Attribute::make(12, 0, false)};
        screen.at(20, 5) = Cell{'X', Attribute::make(0, 4, true)};  // blinking on red
        screen.at(5, 5) = Cell{'p', Attribute::make(15, 1, false)};
        std::string bytes = renderer.frame(screen);
        emulator.feed(bytes);
        const auto plain = [&](int row, int column) {
            const Emulator::Glyph g = emulator.at(row, column);
            return g.foreground.isDefault && g.background.isDefault;
        };
        for (const auto& [row, column] : {std::pair{12, 12}, {12, 67}, {20, 5}, {5, 5}, {1, 1}}) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
            EXPECT_TRUE(plain(row, column));
            EXPECT_EQ(emulator.at(row, column).reverse, reverse && row != 5 && row != 1);
        }
        EXPECT_EQ(emulator.at(12, 30).character, U'Q');
        EXPECT_EQ(emulator.at(5, 5).character, U'p');
        EXPECT_TRUE(emulator.at(20, 5).blink);

        // Back to the paper: reverse video and blinking end.
        screen.fill(Attribute::make(14, 1, false));
        screen.at(12, 40) = Cell{'q', Attribute::make(7, 1, false)};
        const std::string after = renderer.frame(screen);
        bytes += after;
        emulator.feed(after);
        for (const auto& [row, column] : {std::pair{12, 12}, {12, 40}, {20, 5}}) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
            EXPECT_FALSE(emulator.at(row, column).reverse);
            EXPECT_FALSE(emulator.at(row, column).blink);
        }
        EXPECT_EQ(emulator.at(12, 40).character, U'q');
        EXPECT_EQ(emulator.at(12, 12).character, U' ');
        for (const std::string& p : sgrParameters(bytes))
            EXPECT_TRUE(p == "0" || p == "5" || (reverse && p == "7")) << "SGR " << p;
    }
}

TEST(Renderer, ControlBytesInCellsAreShownAsGlyphsAndNeverObeyed) {
    Emulator emulator(kRows, kColumns);
    inOurModes(emulator);
    Screen screen;
    const std::string hostile =
        std::string("\x1b\x07\x9b", 3) + std::string(1, '\0') + "[2J\r\n\b\x1b]0;x\x07";
    for (std::size_t i = 0; i < hostile.size(); ++i)
        screen.at(1, 1 + static_cast<int>(i)).glyph = static_cast<std::uint8_t>(hostile[i]);
    screen.at(2, 1).glyph = 'Z';
    Renderer renderer = xterm();
    emulator.feed(renderer.frame(screen));

    EXPECT_EQ(emulator.text(1, 1, 15), U"←•¢ [2J♪◙◘←]0;x");
    EXPECT_EQ(emulator.at(1, 16).character, U'•');
    EXPECT_EQ(emulator.at(2, 1).character, U'Z') << "no clear, no line feed was obeyed";
    EXPECT_EQ(emulator.bells(), 0);
    EXPECT_FALSE(emulator.cursorVisible());
}

TEST(Renderer, ATooSmallWindowAsksToGrowShowingItsSize) {
    {
        Emulator emulator(23, 80);
        emulator.feed(renderTooSmall(23, 80));
        const std::u32string message = U"Finestra troppo piccola: servono almeno 80x24 (ora 80x23)";
        int found = 0;
        for (int r = 1; r <= 23; ++r) {
            const std::u32string row = emulator.row(r);
            const auto at = row.find(message);
            if (at == std::u32string::npos) continue;
            found = r;
            const std::size_t right = 80 - at - message.size();
            EXPECT_LE(at > right ? at - right : right - at, 1u) << "centred";
        }
        EXPECT_GE(found, 11);
        EXPECT_LE(found, 12);
    }
    {
        Emulator emulator(10, 30);
        emulator.feed("garbage");
        emulator.feed(renderTooSmall(10, 30));
        EXPECT_TRUE(emulator.anyRowContains(U"Finestra troppo piccola:"));
        EXPECT_TRUE(emulator.anyRowContains(U"servono almeno 80x24"));
        EXPECT_TRUE(emulator.anyRowContains(U"(ora 30x10)"));
        EXPECT_FALSE(emulator.anyRowContains(U"garbage"));
    }
}

TEST(Renderer, TheScreenGoesWholeIntoAWindowOfItsSizeFoldedInto24RowsAndNotIntoLess) {
    const struct {
        int rows, columns;
        WindowFit fit;
    } sizes[] = {
        {25, 80, WindowFit::whole},    {60, 200, WindowFit::whole},   {0, 0, WindowFit::whole},
        {24, 80, WindowFit::folded},   {24, 132, WindowFit::folded},  {23, 80, WindowFit::tooSmall},
        {25, 79, WindowFit::tooSmall}, {24, 79, WindowFit::tooSmall},
    };
    for (const auto& s : sizes)
        EXPECT_EQ(windowFit(s.rows, s.columns), s.fit) << s.rows << "x" << s.columns;
}

// In 24 rows only 24 are drawn: nothing goes to a 25th that the terminal
// would put over its last one.
TEST(Renderer, A24RowFrameDrawsNothingBelowItsLastRow) {
    Screen screen;
    for (int r = 1; r <= kRows; ++r) screen.at(r, 1).glyph = static_cast<std::uint8_t>('A' + r - 1);
    screen.at(kRows, 80).glyph = 'Z';
    screen.cursorVisible = true;
    screen.cursorRow = 25;
    for (const TerminalMoves& moves : {kXtermMoves, TerminalMoves{}}) {
        Emulator emulator(24, 80);
        inOurModes(emulator);
        Renderer renderer = rendererFor(ColorMode::sixteen, moves, 24, 80);
        emulator.feed(renderer.frame(screen));
        Screen next = screen;
        next.at(kRows, 5).glyph = 'Q';
        next.at(24, 5).glyph = 'R';
        emulator.feed(renderer.frame(next));
        for (int r = 1; r <= 24; ++r) EXPECT_EQ(emulator.at(r, 1).character, U'A' + r - 1);
        EXPECT_EQ(emulator.at(24, 80).character, U' ');
        EXPECT_EQ(emulator.text(24, 5, 1), U"R");
        EXPECT_EQ(emulator.cursorRow(), 24);
    }
}

// A run's last frame keeps what it shows whole above rows of their own for
// the lines written after it and the shell's line, so that a terminal
// without an alternate screen scrolls nothing away: folded where that makes
// the room, cleared where nothing does.
TEST(Renderer, TheLastFrameLeavesRowsOfItsOwnUnderItFoldedOrClearedWhereTheWindowHasNone) {
    const struct {
        const char* what;
        int windowRows, textRows, lines;
        int cursorRow;          // at column 1, the rows from it down blank
        const char32_t* above;  // the row above the cursor's, from column 1
    } cases[] = {
        {"room under the text", 25, 14, 1, 15, U"ROW 14"},
        {"a size the terminal does not tell", 0, 14, 2, 15, U"ROW 14"},
        {"room only with the frame's top line left out", 25, 24, 1, 24, U"ROW 24"},
        {"a 24-row window: a separator left out too", 24, 24, 1, 23, U"ROW 24"},
        {"a taller window: nothing left out", 30, 25, 2, 26, U"ROW 25"},
        {"no message, only the shell's line", 25, 25, 0, 25, U"ROW 25"},
        {"no room even so: cleared", 25, 25, 3, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Screen screen;
        screen.fill(Attribute::make(14, 1, false));
        for (int r = 1; r <= c.textRows; ++r) {
            // Rows 2 and 4 are lines of a frame, which the player can do without.
            const std::string text =
                r == 2 || r == 4 ? std::string(30, '\xC4') : "ROW " + std::to_string(r);
            for (std::size_t i = 0; i < text.size(); ++i)
                screen.at(r, 1 + static_cast<int>(i)).glyph = static_cast<std::uint8_t>(text[i]);
        }
        const int rows = c.windowRows > 0 ? c.windowRows : kRows;
        Emulator emulator(rows, kColumns);
        inOurModes(emulator);
        Renderer renderer = rendererFor(ColorMode::sixteen, kXtermMoves, c.windowRows, kColumns);
        emulator.feed(renderer.frame(screen));
        emulator.feed(renderer.lastFrame(screen, c.lines));

        EXPECT_EQ(emulator.cursorRow(), c.cursorRow);
        EXPECT_EQ(emulator.cursorColumn(), 1);
        EXPECT_TRUE(emulator.penIsDefault());
        if (c.above) {
            EXPECT_EQ(emulator.row(c.cursorRow - 1).substr(0, 6), c.above);
            EXPECT_EQ(emulator.text(1, 1, 5), U"ROW 1");
        }
        for (int r = c.cursorRow; r <= rows; ++r)
            for (int col = 1; col <= kColumns; ++col)
                ASSERT_TRUE(emulator.at(r, col).character == U' ' &&
                            emulator.at(r, col).background.isDefault)
                    << r << "," << col;
    }
}

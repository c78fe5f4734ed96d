/*
 * Feeds the escape text made by renderFrame and renderTooSmall to an emulated terminal and
 * compares what the emulator shows with the Screen that was asked for. A null previous screen asks
 * for a full frame; otherwise the previous screen must be what the emulator already shows, because
 * only the differences are written. Text goes one way: Screen to renderFrame, to Emulator::feed,
 * to a cell by cell check through expectedColour and mismatches. The remaining tests cover the
 * cursor, control bytes, windows that are too small and windows of 24 rows.
 */
#include "console/renderer.h"

#include <gtest/gtest.h>

#include <random>

#include "console/cp437.h"
#include "console/palette.h"
#include "support/busy_screen.h"
#include "support/emulator.h"

namespace {

// Where each text-screen colour must land among the terminal's sixteen: ANSI
// counts red first, the text screen blue first.
constexpr int kAnsiIndex[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// The classic palette, for terminals with 24-bit colour.
constexpr unsigned kVgaRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Gives the colour the emulator should report, in the form the mode uses: an index in the two
// palette modes, three components otherwise. Colour 14, for instance, is index 11 with sixteen
// colours and 255, 255, 85 in 24-bit colour, from 0xFFFF55. With 256 colours the expected index
// comes from nearestOf256 itself, so these tests check that the renderer uses that mapping, not
// how near its choice is.
Emulator::Colour expectedColour(int vga, ColourMode mode) {
    Emulator::Colour c;
    if (mode == ColourMode::sixteen) {
        c.indexed = true;
        c.index = kAnsiIndex[vga];
    } else if (mode == ColourMode::indexed256) {
        c.indexed = true;
        c.index = nearestOf256(vga);
    } else {
        c.red = static_cast<int>(kVgaRgb[vga] >> 16);
        c.green = static_cast<int>((kVgaRgb[vga] >> 8) & 0xFF);
        c.blue = static_cast<int>(kVgaRgb[vga] & 0xFF);
    }
    return c;
}

// Checks every cell of the screen in the emulator; returns how many differ.
int mismatches(const Emulator& emulator, const Screen& screen, ColourMode mode) {
    int wrong = 0;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            const Cell& cell = screen.at(r, c);
            const Emulator::Glyph shown = emulator.at(r, c);
            // Width must be 1 because a glyph drawn two cells wide would push the rest of its row
            // out of line.
            const bool same =
                shown.character == cp437::codePoint(cell.glyph) && shown.width == 1 &&
                shown.foreground == expectedColour(cell.attribute.foreground(), mode) &&
                shown.background == expectedColour(cell.attribute.background(), mode) &&
                shown.blink == cell.attribute.blink();
            // The count goes up only for a cell that differs, since && stops early on a matching
            // one. The first five differences are reported one by one and later ones are only
            // counted, so a wholly wrong screen does not bury the log under 2000 messages.
            if (!same && ++wrong <= 5)
                ADD_FAILURE() << "cell " << r << "," << c << ": code " << int(cell.glyph)
                              << " shown as U+" << std::hex << unsigned(shown.character) << std::dec
                              << " fg " << shown.foreground.index << " bg "
                              << shown.background.index;
        }
    }
    return wrong;
}

constexpr ColourMode kModes[] = {ColourMode::sixteen, ColourMode::indexed256,
                                 ColourMode::trueColour};
const char* nameOf(ColourMode mode) {
    return mode == ColourMode::sixteen      ? "16 colours"
           : mode == ColourMode::indexed256 ? "256 colours"
                                            : "24-bit colour";
}

}  // namespace

TEST(Renderer, AFullFrameShowsEveryGlyphColourAndBlinkTopLeftInALargerWindow) {
    for (ColourMode mode : kModes) {
        SCOPED_TRACE(nameOf(mode));
        Emulator emulator(30, 100);
        // Leaves two things behind: text, at the top and at row 28 from column 90, and a blue
        // background still selected. The H ends the cursor move, so the text there is "and here".
        // The frame has to reset the colours before it clears, or a terminal that erases with the
        // current background would leave blue around the screen.
        emulator.feed("\x1b[44mleft over from before\x1b[28;90Hand here");
        Screen screen = busyScreen();
        screen.cursorRow = 5;
        screen.cursorColumn = 10;
        screen.cursorVisible = true;

        emulator.feed(renderFrame(nullptr, screen, Capabilities{mode}));

        EXPECT_EQ(mismatches(emulator, screen, mode), 0);
        for (int r = 1; r <= 30; ++r) {
            // Visits only what lies outside the screen: columns 81 to 100 beside its 25 rows, then
            // the whole width of rows 26 to 30.
            for (int c = r <= kRows ? kColumns + 1 : 1; c <= 100; ++c) {
                const Emulator::Glyph outside = emulator.at(r, c);
                ASSERT_EQ(outside.character, U' ') << r << "," << c;
                // The default background is wanted here, which is not the same as colour 0 painted
                // explicitly.
                ASSERT_TRUE(outside.background.isDefault) << r << "," << c;
            }
        }
        EXPECT_TRUE(emulator.cursorVisible());
        EXPECT_EQ(emulator.cursorRow(), 5);
        EXPECT_EQ(emulator.cursorColumn(), 10);
    }
}

TEST(Renderer, AnUpdateWritesOnlyTheCellsThatChanged) {
    Emulator emulator(kRows, kColumns);
    const Screen before = busyScreen();
    // The default Capabilities are used throughout this test, and the colours below are looked up
    // in kAnsiIndex, so the default is expected to mean sixteen colours.
    emulator.feed(renderFrame(nullptr, before, Capabilities{}));
    // A mark the update must leave alone: it is not among the changes.
    emulator.feed("\x1b[0m\x1b[12;40H#");

    Screen after = before;
    after.at(3, 7).glyph = 4;                                    // another glyph
    after.at(3, 8).attribute = Attribute::make(14, 1, false);    // other colours only
    // Writing the bottom right cell must not scroll the emulator, which is exactly as large as the
    // screen. A scroll would move every row up and fail the comparison below.
    after.at(25, 80) = Cell{218, Attribute::make(12, 4, true)};  // the last cell
    // Blink is inverted from whatever busyScreen put there, so this cell is sure to differ from
    // the one before.
    after.at(1, 1).attribute = Attribute::make(7, 0, !before.at(1, 1).attribute.blink());
    const std::string update = renderFrame(&before, after, Capabilities{});
    emulator.feed(update);

    EXPECT_EQ(emulator.at(12, 40).character, U'#');
    EXPECT_EQ(emulator.at(3, 7).character, U'♦');
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            // The emulator holds the planted mark here while the screen holds its own glyph, so
            // this cell is checked apart, above.
            if (r == 12 && c == 40) continue;
            const Cell& cell = after.at(r, c);
            const Emulator::Glyph shown = emulator.at(r, c);
            ASSERT_EQ(shown.character, cp437::codePoint(cell.glyph)) << r << "," << c;
            ASSERT_EQ(shown.foreground.index, kAnsiIndex[cell.attribute.foreground()])
                << r << "," << c;
            ASSERT_EQ(shown.background.index, kAnsiIndex[cell.attribute.background()])
                << r << "," << c;
            ASSERT_EQ(shown.blink, cell.attribute.blink()) << r << "," << c;
        }
    }
    EXPECT_LT(update.size(), 120u) << "four cells, not a repaint";
    EXPECT_EQ(renderFrame(&after, after, Capabilities{}), "") << "nothing changed, nothing written";
}

// Frame after frame of scattered changes, the way a game draws: runs of a
// few cells, neighbours with gaps between them, the last column, the cursor
// coming and going. The terminal must end up showing each frame exactly.
TEST(Renderer, ManyUpdatesInARowKeepTheTerminalFaithful) {
    for (ColourMode mode : kModes) {
        SCOPED_TRACE(nameOf(mode));
        Emulator emulator(kRows, kColumns);
        // The fixed seed is set again for each mode, so one build draws the same 300 frames in all
        // three modes and a failing frame number can be reproduced.
        std::mt19937 chance(7);
        const auto pick = [&chance](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(chance);
        };
        Screen previous;
        emulator.feed(renderFrame(nullptr, previous, Capabilities{mode}));
        for (int frame = 0; frame < 300; ++frame) {
            Screen next = previous;
            // One pen per frame is shared by most of its cells, so that neighbouring changes often
            // need no new colours between them. It blinks about once in six frames.
            const Attribute pen = Attribute::make(pick(0, 15), pick(0, 7), pick(0, 5) == 0);
            // Zero runs are possible, and then the cursor alone may change between two frames.
            for (int run = pick(0, 6); run > 0; --run) {
                const int row = pick(1, kRows);
                const int column = pick(1, kColumns);
                const int length = pick(1, 6);
                // Steps of 1 to 3 leave gaps of up to two untouched cells inside a run. The second
                // condition cuts the run at the edge: from column 78 with length 6 it would reach
                // 83, but it stops at 80. About one cell in four takes colours of its own, without
                // blink.
                for (int c = column; c < column + length && c <= kColumns; c += pick(1, 3))
                    next.at(row, c) = Cell{
                        static_cast<std::uint8_t>(pick(0, 255)),
                        pick(0, 3) == 0 ? Attribute::make(pick(0, 15), pick(0, 7), false) : pen};
            }
            next.cursorVisible = pick(0, 1) == 1;
            next.cursorRow = pick(1, kRows);
            // Column 81, one past the last, is a legal position for the cursor and must be among
            // those drawn.
            next.cursorColumn = pick(1, kColumns + 1);
            emulator.feed(renderFrame(&previous, next, Capabilities{mode}));
            // A fatal check, because each update builds on the frame before: once one is wrong,
            // those after it would fail for the same cause.
            ASSERT_EQ(mismatches(emulator, next, mode), 0) << "frame " << frame;
            ASSERT_EQ(emulator.cursorVisible(), next.cursorVisible) << "frame " << frame;
            // The position matters only while the cursor can be seen, so a hidden cursor may be
            // left anywhere.
            if (next.cursorVisible) {
                ASSERT_EQ(emulator.cursorRow(), next.cursorRow) << "frame " << frame;
                ASSERT_EQ(emulator.cursorColumn(), std::min(next.cursorColumn, kColumns))
                    << "frame " << frame;
            }
            // The next update is worked out against this frame, which is now the one on the
            // emulator.
            previous = next;
        }
    }
}

TEST(Renderer, TheCursorIsShownOnlyWhenTheScreenSaysSoAndWhereItSays) {
    Emulator emulator(kRows, kColumns);
    Screen hidden;
    emulator.feed(renderFrame(nullptr, hidden, Capabilities{}));
    EXPECT_FALSE(emulator.cursorVisible());

    Screen shown = hidden;
    shown.cursorVisible = true;
    shown.cursorRow = 24;
    shown.cursorColumn = 81;  // just past the last column: shown on it
    emulator.feed(renderFrame(&hidden, shown, Capabilities{}));
    EXPECT_TRUE(emulator.cursorVisible());
    EXPECT_EQ(emulator.cursorRow(), 24);
    EXPECT_EQ(emulator.cursorColumn(), 80);

    Screen moved = shown;
    moved.cursorRow = 3;
    moved.cursorColumn = 5;
    // Drawing at column 80 leaves the terminal's own cursor at the right margin, so it has to be
    // moved back to column 5 afterwards, on the same row.
    moved.at(3, 80).glyph = 'x';  // the cursor comes back along the row from the last column
    emulator.feed(renderFrame(&shown, moved, Capabilities{}));
    EXPECT_TRUE(emulator.cursorVisible());
    EXPECT_EQ(emulator.cursorRow(), 3);
    EXPECT_EQ(emulator.cursorColumn(), 5);
    EXPECT_EQ(emulator.at(3, 80).character, U'x');

    emulator.feed(renderFrame(&moved, hidden, Capabilities{}));
    EXPECT_FALSE(emulator.cursorVisible());
}

TEST(Renderer, ControlBytesInCellsAreShownAsGlyphsAndNeverObeyed) {
    Emulator emulator(kRows, kColumns);
    Screen screen;
    // Sixteen bytes, for columns 1 to 16. Sent as they are, some would ring the bell, start a new
    // line, step back or open a sequence: 0x9b is the one-byte form of ESC [, and the end is a
    // command that sets the window title. The zero byte is added as a counted string because a
    // plain literal would end at it.
    const std::string hostile =
        std::string("\x1b\x07\x9b", 3) + std::string(1, '\0') + "[2J\r\n\b\x1b]0;x\x07";
    for (std::size_t i = 0; i < hostile.size(); ++i)
        screen.at(1, 1 + static_cast<int>(i)).glyph = static_cast<std::uint8_t>(hostile[i]);
    screen.at(2, 1).glyph = 'Z';
    emulator.feed(renderFrame(nullptr, screen, Capabilities{}));

    // The fourth character is a blank: that is how the zero byte is shown. The final 0x07 is the
    // bullet checked at column 16.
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
        // The arguments are rows then columns, but the message gives columns first, so 23 and 80
        // read as 80x23.
        const std::u32string message = U"Finestra troppo piccola: servono almeno 80x24 (ora 80x23)";
        int found = 0;
        for (int r = 1; r <= 23; ++r) {
            const std::u32string row = emulator.row(r);
            const auto at = row.find(message);
            if (at == std::u32string::npos) continue;
            found = r;
            // The message has 57 characters and leaves 23 cells free, which split as 11 and 12, so
            // the two sides may differ by one. The sizes are unsigned, hence the smaller is taken
            // from the larger.
            const std::size_t right = 80 - at - message.size();
            EXPECT_LE(at > right ? at - right : right - at, 1u) << "centred";
        }
        // Stays 0 when the message was on no row, so this also fails if it is missing. Rows 11 and
        // 12 are both accepted as the middle of 23.
        EXPECT_GE(found, 11);
        EXPECT_LE(found, 12);
    }
    {
        // Thirty columns cannot hold the 57 characters in one line, so the three parts are looked
        // for separately. The leftover word must be gone too.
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
    // Rows come before columns. A size of 0 by 0 is what a terminal reports when it does not know
    // its size, and it counts as whole rather than as too small.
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
    // Labels the rows A to Y, so that row 24 holds X and row 25 holds Y. If row 25 were sent, the
    // terminal would keep it on row 24 and Y would replace X.
    for (int r = 1; r <= kRows; ++r) screen.at(r, 1).glyph = static_cast<std::uint8_t>('A' + r - 1);
    screen.at(kRows, 80).glyph = 'Z';
    screen.cursorVisible = true;
    screen.cursorRow = 25;
    Emulator emulator(24, 80);
    emulator.feed(renderFrame(nullptr, screen, Capabilities{}, 24));
    Screen next = screen;
    // Q on row 25 and R on row 24 share a column, so a Q sent by mistake would land on the cell
    // where R is expected.
    next.at(kRows, 5).glyph = 'Q';
    next.at(24, 5).glyph = 'R';
    emulator.feed(renderFrame(&screen, next, Capabilities{}, 24));
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(emulator.at(r, 1).character, U'A' + r - 1);
    EXPECT_EQ(emulator.at(24, 80).character, U' ');
    EXPECT_EQ(emulator.text(24, 5, 1), U"R");
    // The screen asks for row 25 and the cursor is held on the last row drawn.
    EXPECT_EQ(emulator.cursorRow(), 24);
}

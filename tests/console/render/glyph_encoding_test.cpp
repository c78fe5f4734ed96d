#include "console/render/glyph_encoding.h"

#include <gtest/gtest.h>

#include "console/model/cp437.h"
#include "console/render/renderer.h"
#include "support/busy_screen.h"
#include "support/emulator.h"

using namespace poker;
using namespace poker::model;
using namespace poker::render;

namespace {

// screen's, tmux's and the Linux console's line-drawing set: a G1 shifted in
// with SO, with the arrows xterm lacks.
LineDrawing screenLineDrawing() {
    return {"++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x0e", "\x0f",
            "\x1b(B\x1b)0"};
}

// What the DEC line-drawing set shows for a VT100 character, as libvterm
// turns it into Unicode.
char32_t lineCharacter(unsigned char vt100) {
    switch (vt100) {
        case 'q':
            return U'─';
        case 'x':
            return U'│';
        case 'l':
            return U'┌';
        case 'k':
            return U'┐';
        case 'm':
            return U'└';
        case 'j':
            return U'┘';
        case 't':
            return U'├';
        case 'u':
            return U'┤';
        case 'w':
            return U'┬';
        case 'v':
            return U'┴';
        case 'n':
            return U'┼';
        case 'a':
            return U'▒';
        case '`':
            return U'◆';
        case 'f':
            return U'°';
        case 'g':
            return U'±';
        case '~':
            return U'·';
        case '{':
            return U'π';
        case '}':
            return U'£';
        case 'y':
            return U'⩽';
        case 'z':
            return U'⩾';
        default:
            return vt100;
    }
}

bool isControl(unsigned char byte) {
    return byte < 0x20 || (byte >= 0x7F && byte < 0xA0);
}

}  // namespace

TEST(GlyphEncoding, EachGlyphTakesTheTerminalsOwnCharacterThenItsLineDrawingThenAscii) {
    const GlyphEncoding latin1 =
        GlyphEncoding::forCharset(charsetNamed("ISO-8859-1"), xtermLineDrawing());
    const GlyphEncoding ascii =
        GlyphEncoding::forCharset(charsetNamed("ANSI_X3.4-1968"), xtermLineDrawing());
    const GlyphEncoding latin1InScreen =
        GlyphEncoding::forCharset(charsetNamed("ISO-8859-1"), screenLineDrawing());
    const struct {
        std::uint8_t code;
        const GlyphEncoding& encoding;
        std::string bytes;
        bool lineDrawing;
        const char* what;
    } rows[] = {
        {'A', latin1, "A", false, "ASCII is itself"},
        {0x8A, latin1, "\xe8", false, "è is in ISO-8859-1"},
        {0x9C, latin1, "\xa3", false, "so is the pound sign"},
        {0x8A, ascii, "e", false, "è without its accent in ASCII"},
        {0xC4, latin1, "q", true, "─ from the line-drawing set"},
        {0xDA, latin1, "l", true, "┌"},
        {0xD9, latin1, "j", true, "┘"},
        {0xC5, ascii, "n", true, "┼, in ASCII too"},
        {0xCD, latin1, "q", true, "═: the single line is the nearest"},
        {0xB0, latin1, "a", true, "the field's shade as the checkerboard"},
        {0x11, latin1, "<", false, "xterm's set has no left arrow for the Enter prompt"},
        {0x11, latin1InScreen, ",", true, "screen's has"},
        {0x04, latin1, "`", true, "the diamond"},
        {0xE0, latin1, "a", false, "α: no such letter, a plain stand-in"},
        {0x00, latin1, " ", false, "code 0 shows blank"},
        {0x0D, latin1, "d", false, "the note glyph of code 13, never a carriage return"},
        {0x1B, latin1, "<", false, "the arrow glyph of code 27, never an escape"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.encoding.bytes(row.code), row.bytes);
        EXPECT_EQ(row.encoding.inLineDrawing(row.code), row.lineDrawing);
    }
    EXPECT_EQ(latin1.enterLineDrawing(), "\x1b(0");
    EXPECT_EQ(latin1InScreen.enableLineDrawing(), "\x1b(B\x1b)0");
    EXPECT_EQ(latin1.plainText("Disco pieno \x8a\xC4"), "Disco pieno \xe8-");

    const GlyphEncoding utf8 = GlyphEncoding::forCharset(charsetNamed("UTF-8"), xtermLineDrawing());
    for (int code = 0; code < 256; ++code) {
        const auto glyph = static_cast<std::uint8_t>(code);
        EXPECT_EQ(utf8.bytes(glyph), cp437::utf8(glyph));
    }
    EXPECT_FALSE(utf8.usesLineDrawing());
}

// Whatever the set, and whatever its line-drawing set maps to, no glyph goes
// out as a byte the terminal obeys instead of showing it.
TEST(GlyphEncoding, NoGlyphIsEverAControlByteInAnySet) {
    LineDrawing hostile = xtermLineDrawing();
    hostile.pairs = "q\x9bx\x1bl\x85";  // lines mapped onto controls: not used
    for (const char* codeset : {"ISO-8859-1", "ISO-8859-15", "KOI8-R", "CP1252", "ANSI_X3.4-1968",
                                "EUC-JP", "GB18030", "no-such-set"}) {
        for (const LineDrawing& lines : {xtermLineDrawing(), screenLineDrawing(), hostile}) {
            SCOPED_TRACE(codeset);
            const GlyphEncoding encoding = GlyphEncoding::forCharset(charsetNamed(codeset), lines);
            for (int code = 0; code < 256; ++code) {
                const std::string_view bytes = encoding.bytes(static_cast<std::uint8_t>(code));
                ASSERT_EQ(bytes.size(), 1u) << "code " << code;
                ASSERT_FALSE(isControl(static_cast<unsigned char>(bytes[0]))) << "code " << code;
            }
        }
    }
    // KOI8-R has the box lines, but among its C1 bytes: line drawing instead.
    const GlyphEncoding koi8 =
        GlyphEncoding::forCharset(charsetNamed("KOI8-R"), xtermLineDrawing());
    EXPECT_TRUE(koi8.inLineDrawing(0xC4));
}

// The busy screen, every glyph and colour, drawn for an ISO-8859-1 terminal
// and read back through an emulator in that mode.
TEST(GlyphEncoding, AnIso88591TerminalShowsTheScreenWithLineDrawingAndNoC1Byte) {
    Capabilities terminal;
    terminal.charset = charsetNamed("ISO-8859-1");
    terminal.glyphs = GlyphEncoding::forCharset(terminal.charset, xtermLineDrawing());
    Emulator emulator(kRows, kColumns, false);
    emulator.feed("\x1b[?7l");  // as the terminal code sets it
    terminal.moves = kXtermMoves;
    Renderer renderer(terminal);
    renderer.setWindow(kRows, kColumns);
    Screen previous = busyScreen();
    const std::string frame = renderer.frame(previous);
    Screen next = previous;
    next.at(5, 5).glyph = 0xC4;  // into the line-drawing set and out again
    next.at(5, 6).glyph = 'x';
    const std::string update = renderer.frame(next);
    for (unsigned char byte : frame + update) ASSERT_FALSE(byte >= 0x80 && byte < 0xA0);
    emulator.feed(frame);
    emulator.feed(update);

    // Whether each cell shows as it must: ISO-8859-1 is the byte itself, DEC
    // line drawing what the emulator makes of the letter that asked for it.
    const auto showsRight = [&terminal](std::uint8_t code, char32_t shown) {
        const auto byte = static_cast<unsigned char>(terminal.glyphs.bytes(code)[0]);
        if (!terminal.glyphs.inLineDrawing(code)) return shown == byte;
        return shown == lineCharacter(byte);
    };
    int wrong = 0;
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kColumns; ++c)
            if (!showsRight(next.at(r, c).glyph, emulator.at(r, c).character) && ++wrong <= 5)
                ADD_FAILURE() << "cell " << r << "," << c << " code " << int(next.at(r, c).glyph)
                              << " shows U+" << std::hex << unsigned(emulator.at(r, c).character);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(emulator.at(5, 5).character, U'─');
    EXPECT_EQ(emulator.at(5, 6).character, U'x') << "the line-drawing set is off again";
}

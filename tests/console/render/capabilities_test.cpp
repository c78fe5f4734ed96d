/*
 * Checks how the environment variables and the terminfo entry together settle what a terminal can
 * do: its colour mode, its alternate screen, its line drawing, and whether it is refused. Most
 * tests walk a table, build a TerminalEnvironment with the helper below and pass it on with a
 * pointer to an entry, where null stands for a TERM the database lacks. Some entries are made by
 * hand and others come from readTerminfo, so those tests need the ncurses entries installed on the
 * machine. The last test needs neither and compares the 256-colour mapping with a table computed
 * here.
 */
#include "console/render/capabilities.h"

#include <gtest/gtest.h>

#include <cmath>

#include "console/render/palette.h"
#include "console/render/terminfo.h"

using namespace poker;
using namespace poker::model;
using namespace poker::render;

namespace {

// A null argument leaves its field as constructed, so a variable that is not set stays distinct
// from one set to an empty string. The codeset is the same for every caller, which keeps the
// character set out of these tests.
TerminalEnvironment environment(const char* term, const char* colorterm = nullptr,
                                const char* sty = nullptr, const char* xtermVersion = nullptr) {
    TerminalEnvironment e;
    if (term) e.term = term;
    if (colorterm) e.colorterm = colorterm;
    if (sty) e.sty = sty;
    if (xtermVersion) e.xtermVersion = xtermVersion;
    e.codeset = "UTF-8";
    return e;
}

// What the terminfo database says, as far as the colours go; -2 for a TERM
// the database does not know.
constexpr int kUnknown = -2;

// One environment and the colour mode it must give. A null string is a variable that is not set.
// In terminfoColors, -1 is an entry that exists but names no colours, which is not the same as
// kUnknown, where there is no entry at all.
struct ColorRow {
    const char* term;
    const char* colorterm;
    const char* sty;
    const char* xtermVersion;
    int terminfoColors;
    ColorMode mode;
    const char* what;
};

// Read together, the rows fix which source wins. STY caps the result at 256 colours: xterm-direct
// with 1 << 24 colours is trueColor alone but indexed256 inside screen. Without STY, a COLORTERM
// of truecolor or 24bit beats the entry's count. XTERM_VERSION lifts 8 colours to 256 only for
// TERM=xterm, because shells started from an xterm pass the variable on to other terminals.
const ColorRow kColorRows[] = {
    {"xterm", nullptr, nullptr, nullptr, 8, ColorMode::sixteen, "plain xterm: only its own 16"},
    {"xterm", "truecolor", nullptr, nullptr, 8, ColorMode::trueColor, "COLORTERM says 24-bit"},
    {"xterm", "24bit", nullptr, nullptr, 8, ColorMode::trueColor, "the other spelling"},
    {"xterm", "yes", nullptr, nullptr, 8, ColorMode::sixteen, "a COLORTERM that promises nothing"},
    {"xterm-256color", nullptr, nullptr, nullptr, 256, ColorMode::indexed256, "terminfo's colors"},
    {"xterm-256color", "truecolor", nullptr, nullptr, 256, ColorMode::trueColor,
     "24-bit beats 256"},
    {"xterm-direct", nullptr, nullptr, nullptr, 1 << 24, ColorMode::trueColor,
     "terminfo's count of a direct-colour terminal"},
    {"rxvt-unicode-256color", nullptr, nullptr, nullptr, 256, ColorMode::indexed256, "rxvt"},
    {"tmux-256color", "truecolor", nullptr, nullptr, 256, ColorMode::trueColor,
     "tmux passes 24-bit colour on, or turns it into what it can show"},
    {"tmux-256color", nullptr, nullptr, nullptr, kUnknown, ColorMode::indexed256,
     "a 256color TERM the local database lacks"},
    {"xterm-kitty", nullptr, nullptr, nullptr, kUnknown, ColorMode::sixteen,
     "an unknown TERM that promises nothing"},
    {"xterm-kitty", "truecolor", nullptr, nullptr, kUnknown, ColorMode::trueColor,
     "an unknown TERM with COLORTERM"},
    {"screen", "truecolor", "1234.pts-0.host", nullptr, 8, ColorMode::sixteen,
     "GNU screen shows no 24-bit colour, whatever COLORTERM it inherited"},
    {"screen-256color", "truecolor", "1234.pts-0.host", nullptr, 256, ColorMode::indexed256,
     "GNU screen with 256 colours"},
    {"screen.xterm-256color", "24bit", "1234.pts-0.host", nullptr, 256, ColorMode::indexed256,
     "GNU screen with Debian's own TERM"},
    {"xterm-direct", nullptr, "1234.pts-0.host", nullptr, 1 << 24, ColorMode::indexed256,
     "not even a direct-colour entry gets 24-bit inside screen"},
    {"linux", nullptr, nullptr, nullptr, 8, ColorMode::sixteen, "the Linux console"},
    {"vt100", nullptr, nullptr, nullptr, -1, ColorMode::sixteen, "an entry without colours"},
    {"xterm", nullptr, nullptr, "XTerm(379)", 8, ColorMode::indexed256,
     "xterm says TERM=xterm, and who it is in XTERM_VERSION"},
    {"screen", nullptr, "1234.pts-0.host", "XTerm(379)", 8, ColorMode::sixteen,
     "screen started from an xterm"},
    {"tmux-256color", nullptr, nullptr, "XTerm(379)", 256, ColorMode::indexed256,
     "tmux started from an xterm"},
    {"rxvt", nullptr, nullptr, "XTerm(379)", 8, ColorMode::sixteen,
     "another terminal started from an xterm's shell"},
};

}  // namespace

TEST(Capabilities, TheColorFormFollowsTermColortermStyAndTerminfo) {
    for (const ColorRow& row : kColorRows) {
        SCOPED_TRACE(row.what);
        TerminfoEntry entry;
        entry.colors = row.terminfoColors;
        entry.cursorAddressing = true;
        // Only -2 becomes a null pointer. The vt100 row, with -1, still hands over an entry, so
        // both ways of having no colour count are exercised.
        const TerminfoEntry* known = row.terminfoColors == kUnknown ? nullptr : &entry;
        EXPECT_EQ(
            chooseColors(environment(row.term, row.colorterm, row.sty, row.xtermVersion), known),
            row.mode);
    }
}

// The same with what this machine's terminfo database says, for entries
// every Debian system has (ncurses-base).
TEST(Capabilities, TheTerminfoDatabaseIsReadForColorsAndCursorAddressing) {
    const struct {
        const char* term;
        int colors;
        bool cursorAddressing;
    } entries[] = {
        {"xterm", 8, true}, {"xterm-256color", 256, true}, {"screen-256color", 256, true},
        {"linux", 8, true}, {"vt100", -1, true},           {"dumb", -1, false},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.term);
        const auto entry = readTerminfo(e.term);
        // This has to be an ASSERT: the lines after it dereference the optional, which must not
        // happen when the entry was not found.
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(entry->colors, e.colors);
        EXPECT_EQ(entry->cursorAddressing, e.cursorAddressing);
    }
    EXPECT_FALSE(readTerminfo("no-such-terminal-anywhere").has_value());
    EXPECT_FALSE(readTerminfo("").has_value());

    // The line-drawing set: xterm switches G0, screen shifts to a G1 it
    // designates first; vt100's delays for real hardware are left out.
    const auto xterm = readTerminfo("xterm");
    // ESC ( 0 puts the DEC line-drawing set into G0 and ESC ( B puts ASCII back, so xterm needs
    // nothing sent in advance.
    EXPECT_EQ(xterm->lineDrawing.enter, "\x1b(0");
    EXPECT_EQ(xterm->lineDrawing.leave, "\x1b(B");
    // The pairs are two characters each, the VT100 letter and then the byte to send for it: "qq"
    // says the horizontal line, q, is sent as q.
    EXPECT_NE(xterm->lineDrawing.pairs.find("qq"), std::string::npos);
    const auto screen = readTerminfo("screen");
    // 0x0e is SO, which only shifts to G1. It draws lines only if ESC ) 0 has put the line-drawing
    // set there first, which is what the enable string checked next is for.
    EXPECT_EQ(screen->lineDrawing.enter, "\x0e");
    EXPECT_EQ(screen->lineDrawing.enable, "\x1b(B\x1b)0");
    const auto vt100 = readTerminfo("vt100");
    EXPECT_EQ(vt100->lineDrawing.enable, "\x1b(B\x1b)0");

    const auto xterm256 = readTerminfo("xterm-256color");
    EXPECT_EQ(capabilitiesFor(environment("xterm-256color"), &*xterm256).colors,
              ColorMode::indexed256);
}

// The alternate screen and the colours as the entry has them: a terminal
// without them gets neither, unless something else says it has colours.
TEST(Capabilities, TheEntryDecidesTheAlternateScreenAndWhetherThereAreColorsAtAll) {
    const auto vt100 = readTerminfo("vt100");
    ASSERT_TRUE(vt100.has_value());
    EXPECT_EQ(vt100->enterScreen, "");
    EXPECT_EQ(vt100->leaveScreen, "");
    EXPECT_TRUE(vt100->reverse);
    const auto xterm = readTerminfo("xterm-256color");
    ASSERT_TRUE(xterm.has_value());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // whatever the entry appends after the switch is accepted.
    EXPECT_EQ(xterm->enterScreen.rfind("\x1b[?1049h", 0), 0u) << "it may save the title too";
    EXPECT_EQ(xterm->leaveScreen.rfind("\x1b[?1049l", 0), 0u);

    TerminfoEntry tooLong = *xterm;
    // One byte over the limit is the shortest way back that must be turned down. The rest of the
    // entry stays that of xterm-256color, so nothing else can explain the result.
    tooLong.leaveScreen = std::string(kLongestScreenSwitch + 1, 'x');
    TerminfoEntry enterOnly = *xterm;
    enterOnly.leaveScreen.clear();
    const struct {
        const char* what;
        TerminalEnvironment environment;
        // Points at the entries above, which therefore have to outlive the loop over the cases.
        const TerminfoEntry* entry;
        bool alternateScreen;
        // True only when nothing speaks for colours: the entry has none, COLORTERM is not set, and
        // TERM does not name 256 colours. Even a COLORTERM of "yes", which does not earn 24-bit
        // colour, is enough to make this false.
        bool colorless;
    } cases[] = {
        {"vt100", environment("vt100"), &*vt100, false, true},
        {"vt100, but COLORTERM says otherwise", environment("vt100", "truecolor"), &*vt100, false,
         false},
        {"vt100, and any COLORTERM at all", environment("vt100", "yes"), &*vt100, false, false},
        {"a TERM naming 256 colours on an entry without them", environment("vt100-256color"),
         &*vt100, false, false},
        {"xterm-256color", environment("xterm-256color"), &*xterm, true, false},
        {"a way back too long to keep ready", environment("xterm-256color"), &tooLong, false,
         false},
        {"a way in without a way back", environment("xterm-256color"), &enterOnly, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Capabilities capabilities = capabilitiesFor(c.environment, c.entry);
        // The two switches come together or not at all. With a way in but no way back, the shell
        // would be left on the alternate screen after the program ends.
        EXPECT_EQ(capabilities.enterScreen.empty(), !c.alternateScreen);
        EXPECT_EQ(capabilities.leaveScreen.empty(), !c.alternateScreen);
        if (c.alternateScreen) {
            EXPECT_EQ(capabilities.enterScreen, c.entry->enterScreen);
        }
        EXPECT_EQ(capabilities.colorless, c.colorless);
    }
    // A TERM the database lacks is taken for xterm, alternate screen and all.
    const Capabilities unknown = capabilitiesFor(environment("xterm-kitty"), nullptr);
    // With no entry to copy from, the switches are xterm's bare sequences, without the additions
    // an entry may carry.
    EXPECT_EQ(unknown.enterScreen, "\x1b[?1049h");
    EXPECT_EQ(unknown.leaveScreen, "\x1b[?1049l");
    EXPECT_FALSE(unknown.colorless);
}

// The null entry shows the difference between two names: "dumb" is refused by its name alone,
// while "xterm-kitty" gets the benefit of the doubt. Any other name is refused only when its entry
// lacks cursor addressing.
TEST(Capabilities, TerminalsThatCannotPlaceTheCursorAreRefusedByName) {
    // Stays as constructed: the "lpr" row relies on a new entry having no cursor addressing until
    // it is set.
    TerminfoEntry noCursor;
    TerminfoEntry full;
    full.cursorAddressing = true;
    const struct {
        // Optional so that a TERM not set and an empty one can both be tried; they must give the
        // same message.
        std::optional<std::string> term;
        const TerminfoEntry* entry;
        const char* says;  // a part of the message, or null when not refused
    } cases[] = {
        {std::nullopt, nullptr, "TERM non e' impostata"},
        {"", nullptr, "TERM non e' impostata"},
        {"dumb", nullptr, "\"dumb\" non sa spostare il cursore"},
        {"dumb", &noCursor, "\"dumb\" non sa spostare il cursore"},
        {"lpr", &noCursor, "\"lpr\" non sa spostare il cursore (il terminfo non ha cup)"},
        {"xterm", &full, nullptr},
        // Unknown here, known where it came from: taken for xterm.
        {"xterm-kitty", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term.value_or("(unset)"));
        TerminalEnvironment e = environment(nullptr);
        // Assigned directly, since the optional carries the unset case through as it is.
        e.term = c.term;
        const auto why = refusal(e, c.entry);
        if (!c.says) {
            EXPECT_EQ(why, std::nullopt);
            // An accepted terminal has no message, so the checks on its text below do not apply.
            continue;
        }
        ASSERT_TRUE(why.has_value());
        EXPECT_NE(why->find(c.says), std::string::npos) << *why;
        // The message must start with the program's name, not merely contain it.
        EXPECT_EQ(why->rfind("poker: ", 0), 0u);
    }
}

// Where the 256-colour table is used, each colour must look as the classic
// palette draws it, whatever theme the terminal has: so an entry of the
// fixed part of the table (16-255), and one close to the colour.
TEST(Capabilities, TheSixteenColorsFallOnTheNearestFixedEntriesOfThe256) {
    // The table as xterm defines it, written out here independently.
    const auto xterm = [](int index) {
        // The grey ramp has 24 steps of 10: entry 232 is grey 8 and entry 255 is grey 238.
        if (index >= 232) {
            const int grey = 8 + 10 * (index - 232);
            return Rgb{grey, grey, grey};
        }
        // The cube's six levels are 0, 95, 135, 175, 215 and 255: the first step is 95, the later
        // ones 40.
        const auto level = [](int n) { return n == 0 ? 0 : 55 + 40 * n; };
        const int cube = index - 16;
        // Entries 16 to 231 are a three-digit number in base 6, red first. Entry 130 gives cube
        // 114, digits 3, 1, 0, and so the colour 175, 95, 0.
        return Rgb{level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
    };
    for (int color = 0; color < 16; ++color) {
        SCOPED_TRACE(color);
        const int index = nearestOf256(color);
        ASSERT_GE(index, 16);
        ASSERT_LE(index, 255);
        const Rgb shown = xterm(index);
        const Rgb wanted = kClassicPalette[color];
        // Ties the renderer's own table to the one computed here; otherwise a wrong entry in it
        // could go unnoticed while the index still looked right.
        EXPECT_EQ(rgbOf256(index), shown);
        // Each channel is held to the limit separately. For the brown 170, 85, 0, entry 130 is off
        // by 5, 10 and 0, which is within 12.
        for (int difference :
             {shown.red - wanted.red, shown.green - wanted.green, shown.blue - wanted.blue})
            EXPECT_LE(std::abs(difference), 12) << "entry " << index;
    }
    // The two greys go to the grey ramp, not to the cube's coarser greys.
    EXPECT_EQ(nearestOf256(7), 248);
    // Entry 240 is 8 + 10 * 8 = 88, only 3 from the dark grey's 85, where the cube's nearest
    // level, 95, is 10 away. Likewise entry 248 is 168 for the light grey's 170, against 175 in
    // the cube.
    EXPECT_EQ(nearestOf256(8), 240);
}

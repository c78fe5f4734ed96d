/*
 * Runs a BrowserTerminal against a scripted page and checks both directions of traffic. Output is
 * replayed through a terminal emulator, so the tests judge what a player would see and not the
 * exact escape sequences. Input is scheduled with typeAt before the wait that should receive it,
 * since the page's simulated clock moves on inside the waits. The page also records waits and
 * sounds, which lets timing be compared exactly without real time passing. The last test puts a
 * Console on top and follows one run of printing, pauses, a tune and a key wait.
 */
#include "console/terminal/browser_terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/sound/tune.h"
#include "console/sound/tune_samples.h"
#include "support/emulator.h"
#include "support/scripted_backend.h"
#include "support/scripted_page.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;
using namespace poker::render;
using namespace poker::sound;
using namespace poker::terminal;

namespace {

// One of the emulator's sixteen colors, by its ANSI number: the page gives
// them the classic palette, and classes cost a page less to draw than colors
// of their own.
Emulator::Color ansi(int index) {
    return Emulator::Color{false, true, index, 0, 0, 0};
}

// What the page's emulator shows after everything written so far.
struct ShownPage {
    Emulator emulator{25, 80};
    std::size_t fed = 0;
    // Feeds only the bytes written since the last call, because the emulator keeps its state and
    // replaying old output would apply it twice. Every call returns the same emulator, so a
    // reference from an earlier call shows the newer screen too; check it before calling again.
    const Emulator& after(const ScriptedPage& page) {
        emulator.feed(std::string_view(page.written()).substr(fed));
        fed = page.written().size();
        return emulator;
    }
};

Input waitFor(BrowserTerminal& terminal, std::optional<double> seconds = std::nullopt) {
    return terminal.waitInput(seconds);
}

}  // namespace

TEST(BrowserTerminal, TakesTheEmulatorOverDrawsWhatChangedAndLeavesTheLastScreen) {
    ScriptedPage page;
    ShownPage shown;
    {
        // The inner scope makes the destructor run before the final checks, so its closing output
        // is already in the page's log when they read it.
        BrowserTerminal terminal(page);
        const Emulator& blank = shown.after(page);
        EXPECT_FALSE(blank.cursorVisible());
        EXPECT_EQ(blank.at(13, 40).background, ansi(0));

        Screen screen;
        // Attribute numbers count blue as 1 and red as 4, while ANSI numbers swap those two bits.
        // So 14 (8+4+2) is expected as 11 (8+2+1), background 1 as 4, and 4 as 1.
        screen.at(1, 1) = Cell{'C', Attribute::make(14, 1, true)};
        screen.at(1, 2) = Cell{0x8a, Attribute::make(15, 4, false)};   // an accented letter
        screen.at(25, 80) = Cell{0xc4, Attribute::make(2, 0, false)};  // the very last cell
        screen.cursorVisible = true;
        screen.cursorRow = 3;
        screen.cursorColumn = 5;
        terminal.present(screen);
        const Emulator& e = shown.after(page);
        EXPECT_EQ(e.text(1, 1, 2), U"Cè");
        EXPECT_EQ(e.at(1, 1).foreground, ansi(11));  // yellow
        EXPECT_EQ(e.at(1, 1).background, ansi(4));   // blue
        EXPECT_TRUE(e.at(1, 1).blink);
        EXPECT_EQ(e.at(1, 2).background, ansi(1));  // red
        EXPECT_FALSE(e.at(1, 2).blink);
        EXPECT_EQ(e.text(25, 80, 1), U"─") << "written without scrolling the screen";
        EXPECT_TRUE(e.cursorVisible());
        EXPECT_EQ(e.cursorRow(), 3);
        EXPECT_EQ(e.cursorColumn(), 5);

        // Stays fixed over both calls below, so the limit of 100 bytes covers the repeated screen
        // and the changed one together. A full redraw of 25 by 80 cells would need at least 2000
        // bytes.
        const std::size_t before = page.written().size();
        terminal.present(screen);
        EXPECT_EQ(page.written().size(), before) << "nothing changed, nothing written";
        screen.at(2, 1).glyph = 'X';
        terminal.present(screen);
        EXPECT_LT(page.written().size() - before, 100u) << "the changed cell, not the whole screen";
        EXPECT_EQ(shown.after(page).text(2, 1, 1), U"X");
    }
    const Emulator& last = shown.after(page);
    EXPECT_FALSE(last.cursorVisible()) << "nobody can type once the program is over";
    EXPECT_EQ(last.text(1, 1, 2), U"Cè");
}

TEST(BrowserTerminal, KeysFromTheEmulatorComeThroughTheKeyDecoder) {
    const struct {
        const char* what;
        // The last case splits its literal before the b because a hex escape takes every hex digit
        // that follows: \x1cb would be read as one character.
        std::string bytes;
        // Keys use the same one-byte character set as the screen cells, so the two UTF-8 bytes of
        // è arrive as the single byte 0x8a.
        std::vector<std::string> keys;
    } cases[] = {
        {"Left", "\x1b[D", {keys::left}},
        {"Right", "\x1b[C", {keys::right}},
        {"End", "\x1b[F", {keys::end}},
        {"Shift+Tab", "\x1b[Z", {keys::shiftTab}},
        {"Tab", "\t", {keys::tab}},
        {"Backspace", "\x7f", {keys::backspace}},
        {"Enter", "\r", {keys::enter}},
        {"an accented letter, as UTF-8", "\xc3\xa8", {"\x8a"}},
        {"a pasted word", "ANNA", {"A", "N", "N", "A"}},
        {"Ctrl+Z and Ctrl+\\ belong to no game",
         "a\x1a\x1c"
         "b",
         {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new page and terminal for each case keep decoder state and clock time from carrying
        // over.
        ScriptedPage page;
        BrowserTerminal terminal(page);
        page.typeAt(10, c.bytes);
        const Input input = waitFor(terminal);
        EXPECT_EQ(input.keys, c.keys);
        EXPECT_FALSE(input.interrupted);
    }
}

TEST(BrowserTerminal, CtrlCIsTheInterruptAndNoKey) {
    ScriptedPage page;
    BrowserTerminal terminal(page);
    page.typeAt(10, "\x03");
    const Input input = waitFor(terminal);
    EXPECT_TRUE(input.interrupted);
    EXPECT_TRUE(input.keys.empty());
}

TEST(BrowserTerminal, EveryWaitIsOneTurnOfTheBrowserForAsLongAsItMayLast) {
    {
        SCOPED_TRACE("a timed wait with nothing typed");
        ScriptedPage page;
        BrowserTerminal terminal(page);
        EXPECT_TRUE(waitFor(terminal, 2.5).keys.empty());
        ASSERT_EQ(page.waits().size(), 1u);
        // The terminal takes seconds and the page milliseconds, so 2.5 becomes 2500.
        EXPECT_EQ(page.waits()[0].limit, 2500.0);
        EXPECT_EQ(page.now(), 2500.0);
    }
    {
        SCOPED_TRACE("a look without waiting");
        ScriptedPage page;
        BrowserTerminal terminal(page);
        EXPECT_TRUE(waitFor(terminal, 0.0).keys.empty());
        EXPECT_TRUE(page.waits().empty());
    }
    {
        SCOPED_TRACE("a wait without limit ends with the key");
        ScriptedPage page;
        BrowserTerminal terminal(page);
        page.typeAt(4000, "x");
        EXPECT_EQ(waitFor(terminal).keys, std::vector<std::string>{"x"});
        ASSERT_EQ(page.waits().size(), 1u);
        EXPECT_FALSE(page.waits()[0].limit.has_value());
        EXPECT_EQ(page.now(), 4000.0);
    }
    {
        SCOPED_TRACE("a timed wait ends early with the key");
        ScriptedPage page;
        BrowserTerminal terminal(page);
        page.typeAt(300, "x");
        EXPECT_EQ(waitFor(terminal, 1.0).keys, std::vector<std::string>{"x"});
        EXPECT_EQ(page.now(), 300.0);
    }
}

TEST(BrowserTerminal, ALoneEscIsEscOnceNothingFollowsItInTime) {
    {
        ScriptedPage page;
        BrowserTerminal terminal(page);
        page.typeAt(1000, "\x1b");
        EXPECT_EQ(waitFor(terminal).keys, std::vector<std::string>{keys::escape});
        // The first wait ends when the byte arrives; the second gives the rest of a sequence its
        // chance before Esc is reported.
        ASSERT_EQ(page.waits().size(), 2u);
        EXPECT_EQ(page.waits()[1].limit, double(keys::KeyDecoder::kEscapeTimeoutMs));
        EXPECT_EQ(page.now(), 1000.0 + keys::KeyDecoder::kEscapeTimeoutMs);
    }
    {
        SCOPED_TRACE("the rest of a sequence in a later message");
        ScriptedPage page;
        BrowserTerminal terminal(page);
        page.typeAt(1000, "\x1b");
        // Comes 20 ms after the Esc, which has to stay within kEscapeTimeoutMs for the two
        // messages to join into one key.
        page.typeAt(1020, "[D");
        EXPECT_EQ(waitFor(terminal).keys, std::vector<std::string>{keys::left});
    }
}

TEST(BrowserTerminal, ABeepIsAShortSquareWaveOfItsOwn) {
    ScriptedPage page;
    BrowserTerminal terminal(page);
    // Taken after construction, so the terminal's setup output isn't counted as part of the beep.
    const std::size_t before = page.written().size();
    terminal.beep();
    EXPECT_EQ(page.written().substr(before), "\a") << "the emulator's bell, for the page to tell";
    ASSERT_EQ(page.sounds().size(), 1u);
    const auto& beep = page.sounds()[0];
    const double seconds = static_cast<double>(beep.samples.size()) / beep.rate;
    EXPECT_GT(seconds, 0.1);
    EXPECT_LT(seconds, 0.5);
    int crossings = 0;
    for (std::size_t i = 1; i < beep.samples.size(); ++i)
        crossings += (beep.samples[i - 1] > 0) != (beep.samples[i] > 0);
    // A square wave changes sign twice per cycle, and the formula takes seven eighths of the
    // samples as sounding. For example, 0.25 s at 800 Hz sounds for 0.21875 s, giving 350
    // crossings, and 350 / 0.4375 is 800.
    EXPECT_NEAR(crossings / (2 * seconds * 7 / 8), 800, 10) << "hertz while it sounds";
}

// The console's waits on the page: two pauses, the opening tune, then a wait
// for a key, every one a wait of the page and never a spin. The tune is the
// samples a sound card would get, and it ends when the page has sounded them.
TEST(BrowserTerminal, TheConsoleWaitsOnThePageInTheirTimeWithoutSpinning) {
    ScriptedPage page;
    page.latencyMs = 200;
    ShownPage shown;
    BrowserTerminal terminal(page);
    Console console(terminal);
    console.setColor(Color::yellow, Color::red);
    console.clearScreen();
    for (const char* letter : {"M", "O"}) {
        console.print(letter);
        console.pause(1);
    }
    const char* tune = "T180 o2 P2 P8 L8 GGG L2 E-P24 P8 L8 FFF L2 D";
    console.playTune(parseTune(tune));
    console.print("!");
    // No key is scripted, so the unlimited wait can't end and the page throws, which hands control
    // back to the test.
    EXPECT_THROW(console.waitForKeyPress(), ScriptExhausted);

    const Emulator& e = shown.after(page);
    EXPECT_EQ(e.text(1, 1, 3), U"MO!");
    EXPECT_EQ(e.at(1, 1).foreground, ansi(11));
    EXPECT_EQ(e.at(1, 1).background, ansi(1));
    ASSERT_EQ(page.sounds().size(), 1u);
    // Both sides come from the same tune functions, so this proves the samples reach the page
    // unaltered, not that the waveform itself is right.
    EXPECT_EQ(page.sounds()[0].samples, squareWave(noteSpans(parseTune(tune))));
    EXPECT_EQ(page.sounds()[0].rate, kSampleRate);
    EXPECT_EQ(page.stops(), 1) << "the page lets the sound go once it was heard";
    // Two pauses give 2 s. At T180 a half note lasts 2/3 s, an eighth 1/6 s and P24 1/18 s; three
    // halves, eight eighths and the P24 add up to 61/18 s. With the 200 ms latency that is about
    // 5589 ms.
    EXPECT_NEAR(page.now(), (2 + 61.0 / 18) * 1000 + page.latencyMs, 1.0);
    EXPECT_LT(page.waits().size(), 30u);
    // Stops before the last entry, the key wait, which is the one wait allowed to have no limit.
    for (std::size_t i = 0; i + 1 < page.waits().size(); ++i)
        EXPECT_TRUE(page.waits()[i].limit.has_value()) << "wait " << i;
    EXPECT_FALSE(page.waits().back().limit.has_value()) << "the last waits for a key";
}

#include "console/console.h"

#include <gtest/gtest.h>

#include <cmath>

#include "console/chance.h"
#include "support/console_driver.h"
#include "support/scripted_backend.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;

namespace {

struct ConsoleFixture : ::testing::Test {
    ScriptedBackend backend;
    Console console{backend};
};

}  // namespace

TEST_F(ConsoleFixture, PrintPlacesCharactersAndWrapsAfterColumn80) {
    console.setColor(Color::yellow, Color::lightBlue);
    console.locate(3, 79);
    console.print("abc");
    EXPECT_EQ(console.screen().text(3, 79, 2), "ab");
    EXPECT_EQ(console.charAt(4, 1), 'c');
    const Cell& cell = console.screen().at(3, 79);
    EXPECT_EQ(cell.attribute, Attribute::make(14, 1, false));  // a light blue background shows blue
}

TEST_F(ConsoleFixture, WritingTheLastColumnDoesNotMoveToTheNextRowYet) {
    console.locate(25, 78);
    console.print("xyz");
    EXPECT_EQ(console.screen().text(25, 78, 3), "xyz");
    EXPECT_EQ(console.screen().row(1)[0], ' ');  // nothing scrolled
    console.locate(5, 1);
    console.printLine("end");
    EXPECT_EQ(console.screen().cursorRow, 6);
    EXPECT_EQ(console.screen().cursorColumn, 1);
}

TEST_F(ConsoleFixture, NumbersPrintWithTheirBlanks) {
    console.locate(1, 1);
    console.printNumber(5);
    console.printNumber(-3);
    console.printUsing("+##", 0);
    EXPECT_EQ(console.screen().text(1, 1, 9), " 5 -3  +0");
}

TEST_F(ConsoleFixture, ClearTakesTheCurrentColorsAndBlinkOnlyFromTheForeground) {
    console.setColor(Color::yellow, Color::lightBlue);
    console.clearScreen();
    EXPECT_EQ(console.screen().at(25, 80).attribute, Attribute::make(14, 1, false));
    console.setColor(blinking(Color::brightWhite), Color::lightRed);
    console.locate(2, 2);
    console.print("*");
    EXPECT_EQ(console.screen().at(2, 2).attribute, Attribute::make(15, 4, true));
}

TEST_F(ConsoleFixture, TabBlanksUpToTheColumnOrStartsTheNextRow) {
    console.locate(12, 12);
    console.print("ooo");
    console.locate(12, 12);
    console.tab(78);
    EXPECT_EQ(console.screen().cursorColumn, 78);
    EXPECT_EQ(console.screen().text(12, 12, 3), "   ");
    console.locate(12, 79);
    console.tab(5);
    EXPECT_EQ(console.screen().cursorRow, 13);
    EXPECT_EQ(console.screen().cursorColumn, 5);
}

TEST_F(ConsoleFixture, PauseEndsOnANewKeyAndLeavesItQueued) {
    backend.schedule(0.4, {"x"});
    console.pause(1);
    EXPECT_DOUBLE_EQ(backend.now(), 0.4);
    EXPECT_EQ(console.pollKey(), "x");
    EXPECT_EQ(console.pollKey(), "");
}

TEST_F(ConsoleFixture, AKeyTypedBeforeThePauseDoesNotShortenIt) {
    backend.schedule(0, {"a"});
    console.pause(1);
    EXPECT_DOUBLE_EQ(backend.now(), 1.0);
    backend.schedule(1.2, {"b"});
    console.pause(1);  // "b" ends this one
    EXPECT_DOUBLE_EQ(backend.now(), 1.2);
    EXPECT_EQ(console.pollKey(), "a");
    EXPECT_EQ(console.pollKey(), "b");
}

// A flood while the game is busy: the queue keeps its first few thousand
// keys in order and lets the rest go, and a key that no longer fits still
// ends a pause.
TEST_F(ConsoleFixture, KeysBeyondTheQueuesBoundAreLetGoYetStillEndAPause) {
    std::vector<std::string> flood(100'000, "x");
    flood.front() = "a";
    flood.back() = "z";
    backend.schedule(0, flood);
    console.delay(0.5);
    backend.schedule(1, {"y"});
    console.pause(5);
    EXPECT_DOUBLE_EQ(backend.now(), 1.0);
    EXPECT_EQ(console.pollKey(), "a");
    std::size_t held = 1;
    std::string key;
    while ((key = console.pollKey()) == "x") ++held;
    EXPECT_GE(held, 2000u) << "enough for typing ahead and pasting";
    EXPECT_LE(held, 10'000u);
    EXPECT_EQ(key, "") << "neither z nor y was kept";
}

// A lone Esc comes half a second after it is typed, when the decoder has
// waited for the rest of a sequence in vain: it belongs to the pause it was
// typed in.
TEST_F(ConsoleFixture, AKeyThatComesLateCountsForThePauseItWasTypedIn) {
    backend.scheduleLate(1.3, {keys::escape}, 0.8);  // typed in the first pause
    console.pause(1);
    EXPECT_DOUBLE_EQ(backend.now(), 1.0) << "it ran its time: the Esc was not out yet";
    console.pause(1);
    EXPECT_DOUBLE_EQ(backend.now(), 2.0) << "the Esc typed before it does not end it";
    backend.scheduleLate(2.7, {keys::escape}, 2.2);  // typed in the next one
    console.pause(1);
    EXPECT_DOUBLE_EQ(backend.now(), 2.7);
    EXPECT_EQ(console.pollKey(), keys::escape);
    EXPECT_EQ(console.pollKey(), keys::escape);
}

TEST_F(ConsoleFixture, ReadKeyReturnsAnExtendedKeyWholeCodeZeroThenItsScanCode) {
    backend.schedule(0, {keys::end, "q"});
    EXPECT_EQ(console.readKey(), std::string({'\0', 79}));
    EXPECT_EQ(console.readKey(), "q");
}

TEST_F(ConsoleFixture, WaitsShowTheScreenFirst) {
    console.locate(1, 1);
    console.print("visible");
    backend.schedule(0, {"k"});
    console.readKey();
    EXPECT_EQ(backend.shown().text(1, 1, 7), "visible");
}

TEST_F(ConsoleFixture, RandomIsInTheUnitIntervalAndRepeatsForASeed) {
    console.seedRandom(42);
    std::vector<float> first;
    for (int i = 0; i < 1000; ++i) {
        const float r = console.random();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        first.push_back(r);
    }
    console.seedRandom(42);
    for (float r : first) ASSERT_EQ(console.random(), r);
    backend.injectRandom({0.25f});
    EXPECT_EQ(console.random(), 0.25f);
}

TEST(Chance, EveryThirtyTwoBitSeedIsASequenceOfItsOwn) {
    // Neighbours a float could not tell apart, and the ends of the range.
    const double seeds[] = {0, 1, 16777216, 16777217, 4294967294, 4294967295};
    std::vector<std::vector<float>> sequences;
    for (double seed : seeds) {
        Chance chance;
        chance.seed(seed);
        std::vector<float> drawn;
        for (int i = 0; i < 8; ++i) drawn.push_back(chance.next());
        for (const auto& other : sequences) EXPECT_NE(drawn, other) << "seed " << seed;
        sequences.push_back(drawn);
    }
    // Numbers that are no such seed still seed something, and always the same.
    for (double odd : {-1.0, 4294967296.5, 1e300, std::nan("")}) {
        Chance a, b;
        a.seed(odd);
        b.seed(odd);
        EXPECT_EQ(a.next(), b.next()) << odd;
    }
}

TEST_F(ConsoleFixture, InterruptEndsAnyWaitWithItsMessage) {
    backend.scheduleInterrupt(2);
    try {
        console.waitForKeyPress();
        FAIL() << "no interrupt";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.kind, ProgramExit::Kind::interrupted);
        EXPECT_EQ(exit.message, "*Interruzione*");
        EXPECT_NE(exit.status, 0);
    }
}

TEST_F(ConsoleFixture, FatalErrorCarriesItsMessage) {
    try {
        console.fatalError("Disco pieno");
        FAIL() << "no fatal error";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.kind, ProgramExit::Kind::fatal);
        EXPECT_EQ(exit.message, "Disco pieno");
        EXPECT_NE(exit.status, 0);
    }
}

// readLine through the driver, so the reply can be typed in steps.
TEST(ReadLine, EchoesTrimsAndTakesQuotedReplies) {
    std::vector<std::string> replies;
    ConsoleDriver d([&](Console& c) {
        c.locate(14, 1);
        for (int i = 0; i < 3; ++i) replies.push_back(c.readLine());
    });
    d.typeAfter(0, "  1 ");  // typed ahead, before anything asked
    d.start();
    EXPECT_EQ(d.text(14, 1, 6), "?   1 ");
    d.type("\rx\by\r");
    d.type("\"a, b\"\r");
    ASSERT_EQ(replies.size(), 3u);
    EXPECT_EQ(replies[0], "1");
    EXPECT_EQ(replies[1], "y");
    EXPECT_EQ(replies[2], "a, b");
    EXPECT_EQ(d.text(15, 1, 3), "? y");
}

TEST(ReadLine, ACommaAsksAgainFromTheStart) {
    std::string reply;
    ConsoleDriver d([&](Console& c) {
        c.locate(14, 1);
        reply = c.readLine();
    });
    d.start();
    d.type("1,2\r");
    EXPECT_EQ(d.text(15, 1, 21), "?Ricominciare da capo");
    EXPECT_EQ(d.text(16, 1, 2), "? ");
    d.type("2\r");
    EXPECT_EQ(reply, "2");
}

TEST_F(ConsoleFixture, RepliesFollowTheLineRules) {
    const struct {
        std::string typed;
        const char* reply;  // nullptr: refused, asked again
    } cases[] = {
        {"  1 ", "1"},
        {"\"a, b\"", "a, b"},
        {" \" 1 \" ", " 1 "},  // the quotes keep the blanks inside them
        {"\"1", "1"},          // a quote left open closes at the end of the line
        {"\"\"", ""},
        {"\"1\"x", "\"1\"x"},      // text after the closing quote: not one quoted text
        {"\"1\" x", "\"1\" x"},    //
        {"a\"b,c\"", "a\"b,c\""},  // the comma is inside quotes
        {"a\"b,c", "a\"b,c"},      // and inside a quote left open
        {"\"a,b\"x", "\"a,b\"x"},
        {"1,2", nullptr},
        {",", nullptr},
        {"a,\"b\"", nullptr},
        {"\"a\"b,c", nullptr},  // the comma comes after the closing quote
        {"\"a\",\"b\"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedBackend lineBackend;
        Console line(lineBackend);
        line.locate(14, 1);
        lineBackend.schedule(0, keysOf(c.typed + "\r" + "ok\r"));
        const std::string reply = line.readLine();
        EXPECT_EQ(reply, c.reply ? c.reply : "ok");
        EXPECT_EQ(line.screen().text(15, 1, 21) == "?Ricominciare da capo", c.reply == nullptr);
    }
}

TEST(ReadLine, BackspaceGoesBackAcrossTheWrapOfALongReply) {
    std::string reply;
    ConsoleDriver d([&](Console& c) {
        c.locate(14, 1);
        reply = c.readLine();
    });
    d.start();
    // "? " and 78 letters fill row 14; the last two letters wrap to row 15.
    d.type(std::string(78, 'a') + "bc");
    d.press({keys::backspace, keys::backspace, keys::backspace});
    // Both letters of row 15 and the last of row 14 are blank, and the cursor
    // stands on that last cell.
    EXPECT_EQ(d.text(14, 79, 2), "a ");
    EXPECT_EQ(d.text(15, 1, 2), "  ");
    EXPECT_EQ(d.screen().cursorRow, 14);
    EXPECT_EQ(d.screen().cursorColumn, 80);
    d.type("Z\r");
    EXPECT_EQ(reply, std::string(77, 'a') + "Z");
    EXPECT_EQ(d.text(14, 79, 2), "aZ");
    EXPECT_EQ(d.row(15), std::string(80, ' '));
}

TEST_F(ConsoleFixture, AReplyKeepsItsFirst255CharactersAndLetsTheRestGoUnseen) {
    // Typed on the last row, the characters kept scroll the screen; those let
    // go show nowhere, and Backspace and Enter still work after them.
    console.locate(25, 1);
    backend.schedule(0, keysOf(std::string(5000, 'a') + "\bb\r"));
    EXPECT_EQ(console.readLine(), std::string(254, 'a') + "b");
    // "? " and 255 characters: three rows and 17 cells of a fourth.
    EXPECT_EQ(console.screen().row(21), "? " + std::string(78, 'a'));
    EXPECT_EQ(console.screen().row(22), std::string(80, 'a'));
    EXPECT_EQ(console.screen().row(23), std::string(80, 'a'));
    EXPECT_EQ(console.screen().row(24), std::string(16, 'a') + "b" + std::string(63, ' '));
    EXPECT_EQ(console.screen().row(25), std::string(80, ' '));
}

TEST_F(ConsoleFixture, TheBellRingsAtMostOnceInItsSpacingHoweverManyBeepsAreAsked) {
    backend.beepSeconds = 0;  // asked for as fast as a flood of refused keys asks
    for (int i = 0; i < 1000; ++i) console.beep();
    EXPECT_EQ(backend.beeps(), 1);
    backend.advance(kBeepSpacingSeconds / 2);
    console.beep();
    EXPECT_EQ(backend.beeps(), 1);
    backend.advance(kBeepSpacingSeconds * 0.6);
    console.beep();
    EXPECT_EQ(backend.beeps(), 2);
}

TEST_F(ConsoleFixture, BeepsExactlyOneSpacingApartAreEachHeard) {
    // Each beep of the scripted backend lasts one spacing: the tenth lands
    // where sums of tenths of a second no longer add up exactly.
    for (int i = 0; i < 10; ++i) console.beep();
    EXPECT_EQ(backend.beeps(), 10);
}

namespace {

// Idle work whose every piece keeps the program busy for three milliseconds.
struct IdleWorkFixture : ConsoleFixture {
    int pieces = 0;
    int piecesNeeded = 1000;

    IdleWorkFixture() {
        console.setIdleWork([this] {
            backend.advance(0.003);
            return ++pieces >= piecesNeeded;
        });
    }
};

}  // namespace

TEST_F(IdleWorkFixture, FillsAWaitAndKeepsItsLength) {
    console.pause(1);
    // Work all along, and none begun that would run past the end.
    EXPECT_GE(backend.now(), 1.0);
    EXPECT_LE(backend.now(), 1.0 + 1e-9);
    EXPECT_GT(pieces, 200);
    EXPECT_LT(pieces, 334);
}

TEST_F(IdleWorkFixture, KeysComeAsSoonAsABurstIsOver) {
    backend.schedule(0.5, {"x"});
    console.pause(1);
    // At the latest when the burst under way is over.
    EXPECT_GE(backend.now(), 0.5);
    EXPECT_LE(backend.now(), 0.5 + 0.008 + 0.003);
    EXPECT_EQ(console.pollKey(), "x");
}

TEST_F(IdleWorkFixture, ALookForKeysDoesNoWorkAndWorkDoneIsDoneWith) {
    console.pollKey();
    EXPECT_EQ(pieces, 0);
    piecesNeeded = 10;
    console.delay(1);
    EXPECT_EQ(pieces, 10);
    console.pause(1);
    EXPECT_EQ(pieces, 10);
    EXPECT_NEAR(backend.now(), 2.0, 1e-9);
}

TEST_F(IdleWorkFixture, WhatIsLeftIsDoneAtOnceInATerminalAndInBurstsInAPage) {
    int waits = 0;
    backend.onWait = [&](const Screen&) { ++waits; };
    piecesNeeded = 100;
    console.finishIdleWork();
    EXPECT_EQ(pieces, 100);
    EXPECT_EQ(waits, 0);
    EXPECT_NEAR(backend.now(), 0.3, 1e-9);

    // A page waits between bursts, and keeps the keys typed meanwhile.
    backend.likeAPage = true;
    console.setIdleWork([this] {
        backend.advance(0.003);
        return ++pieces >= 200;
    });
    backend.schedule(0.35, {"x", "y"});
    console.finishIdleWork();
    EXPECT_EQ(pieces, 200);
    EXPECT_GT(waits, 20);
    EXPECT_EQ(console.pollKey(), "x");
    EXPECT_EQ(console.pollKey(), "y");
    console.finishIdleWork();  // nothing left
    EXPECT_EQ(pieces, 200);
}

TEST_F(IdleWorkFixture, CtrlCEndsTheProgramWhileAPageFinishesTheWork) {
    backend.likeAPage = true;
    backend.scheduleInterrupt(0.5);
    EXPECT_THROW(console.finishIdleWork(), ProgramExit);
    EXPECT_LT(pieces, 200);
}

TEST_F(ConsoleFixture, ReadKeyWithinWaitsForAKeyAtMostSoLong) {
    backend.schedule(0.3, {keys::end});
    EXPECT_EQ(console.readKeyWithin(0.25), "");
    EXPECT_DOUBLE_EQ(backend.now(), 0.25);
    EXPECT_EQ(console.readKeyWithin(0.25), keys::end);
    EXPECT_DOUBLE_EQ(backend.now(), 0.3);
}

#include "program/flow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>

#include "game/tables.h"
#include "support/expected_screen.h"
#include "support/files.h"
#include "support/program_driver.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;

namespace {

namespace fs = std::filesystem;

// Up leaves the opening without typing anything into the credits answer:
// the console's line input ignores keys without a character code.
void leaveOpening(GameStateDriver& driver) {
    driver.start();
    driver.press(keys::up);
}

void reachStartScreen(GameStateDriver& driver) {
    // The answer 1 opens SCHIAPPE.YAT, so on return that file is open and the start screen is
    // waiting for a key.
    leaveOpening(driver);
    driver.type("1\r");
}

// Eight letters, each followed by a pause of one second when no key cuts it short.
constexpr double kLettersSeconds = 8;
constexpr double kTuneSeconds = 61.0 / 18.0;
// At tempo 180 a whole note lasts 240/180 = 4/3 s, so the half rest takes 2/3 s and the eighth
// rest 1/6 s: the first note comes 5/6 s after the letters.
constexpr double kRestsBeforeFirstNote = 2.0 / 3 + 1.0 / 6;  // P2 P8 at tempo 180

const std::string kTitle = "G I O C O   D E L    P O K E R";

}  // namespace

TEST(Opening, SpellsTheTitleOnRedThenPlaysTheTuneAndWaitsForAKey) {
    ProgramDriver driver;
    driver.start();

    ExpectedScreen expected(color(Color::black, Color::red));
    const struct {
        char letter;
        int column;
        Color foreground;
    } letters[] = {{'M', 30, Color::yellow},    {'O', 31, Color::lightBlue},
                   {'R', 32, Color::green},     {'B', 36, Color::magenta},
                   {'I', 37, Color::lightRed},  {'D', 38, Color::white},
                   {'O', 39, Color::lightCyan}, {'R', 40, Color::yellow}};
    for (const auto& l : letters)
        expected.put(12, l.column, std::string(1, l.letter), color(l.foreground, Color::red));
    expected.put(17, 20, "premere un tasto per continuare", color(Color::yellow, Color::red));
    expectSameCells(driver.screen(), expected.screen);
    EXPECT_FALSE(driver.screen().cursorVisible);

    ASSERT_EQ(driver.backend().tones().size(), 8u);
    std::vector<double> pitches;
    for (const auto& tone : driver.backend().tones()) pitches.push_back(tone.hertz);
    EXPECT_EQ(pitches, (std::vector<double>{392, 392, 392, 311, 349, 349, 349, 294}));
    EXPECT_NEAR(driver.backend().tones().front().at, kLettersSeconds + kRestsBeforeFirstNote, 1e-9);
    EXPECT_NEAR(driver.backend().now(), kLettersSeconds + kTuneSeconds + 1, 1e-9);
    EXPECT_FALSE(driver.finished());

    driver.press(keys::up);
    EXPECT_EQ(driver.text(13, 20, 29), "SCHIAPPE (1) o CAMPIONI (2) ?");
}

TEST(Opening, AKeyDuringALetterEndsOnlyThatLettersPauseAndStaysQueued) {
    ProgramDriver driver;
    // Scheduled before the start, since start() runs right through the letters. The pauses then
    // take 1 + 1 + 0.5 + 1 + 0.7 + 3 = 7.2 s instead of 8.
    driver.typeAfter(2.5, "a");  // half-way through the third letter's second
    driver.typeAfter(4.2, "b");  // 0.7 s into the fifth letter's second
    driver.start();
    // The third pause ends at 2.5; the fourth runs 2.5-3.5 in full; the fifth
    // ends at 4.2; the last three run their full second.
    EXPECT_NEAR(driver.backend().tones().front().at, 7.2 + kRestsBeforeFirstNote, 1e-9);
    // The prompt still stands although two keys are queued: it wants a key pressed after it
    // appears.
    EXPECT_EQ(driver.text(17, 20, 7), "premere");

    // Up adds no character of its own, so the answer line shows just the two queued keys, in the
    // order typed.
    driver.press(keys::up);
    EXPECT_EQ(driver.text(14, 1, 5), "? ab ");
}

TEST(Credits, ShowsTheMakerAndTheQuestionOnBlue) {
    ProgramDriver driver;
    leaveOpening(driver);

    const Screen& screen = driver.screen();
    EXPECT_EQ(driver.text(5, 1, 80),
              std::string(7, ' ') +
                  "QUESTO PROGRAMMA E' STATO CREATO E PROGETTATO DALL'TIRUMO SOFTWARE" +
                  std::string(7, ' '));
    EXPECT_EQ(driver.text(7, 1, 80),
              "PER AVERE ULTERIORI INFORMAZIONI CONTATTARE IL PRESIDENTE DELL'TIRUMO SOFTWARE  ");
    EXPECT_EQ(driver.text(13, 1, 48), std::string(19, ' ') + "SCHIAPPE (1) o CAMPIONI (2) ?");
    EXPECT_EQ(driver.text(14, 1, 3), "?  ");
    EXPECT_TRUE(screen.cursorVisible);
    EXPECT_EQ(screen.cursorRow, 14);
    EXPECT_EQ(screen.cursorColumn, 3);

    // The maker's name line starts at column 8 and the address at column 3,
    // each on its own row without running into the next one.
    EXPECT_EQ(driver.text(9, 1, 7), std::string(7, ' '));
    EXPECT_NE(driver.cell(9, 8).glyph, ' ');
    EXPECT_EQ(driver.text(11, 1, 2), "  ");
    EXPECT_NE(driver.cell(11, 3).glyph, ' ');
    for (int row : {1, 2, 3, 4, 6, 8, 10, 12, 15})
        EXPECT_EQ(driver.row(row), std::string(80, ' ')) << "row " << row;

    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column)
            ASSERT_EQ(driver.cell(row, column).attribute, color(Color::yellow, Color::blue))
                << row << "," << column;
}

TEST(Credits, AcceptsOnlyOneOrTwoAndRedrawsWithABeepOtherwise) {
    const struct {
        std::string answer;
        const char* fileName;  // nullptr: refused
    } cases[] = {
        {" 1", "SCHIAPPE.YAT"},
        {"1 ", "SCHIAPPE.YAT"},
        {"1", "SCHIAPPE.YAT"},
        {"2", "CHAMPION.YAT"},
        {"01", nullptr},
        {"1.", nullptr},
        {"3", nullptr},
        {"S", nullptr},
        {"", nullptr},
        // Quoted: one quoted text is its inside; anything else is the text as typed.
        {"\"1\"", "SCHIAPPE.YAT"},
        {" \"2\" ", "CHAMPION.YAT"},
        {"\"1\"x", nullptr},
        {"a\"b,c\"", nullptr},
        {"\" 1\"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("answer \"" + c.answer + "\"");
        ProgramDriver driver;
        leaveOpening(driver);
        driver.type(c.answer + "\r");
        if (c.fileName) {
            EXPECT_EQ(driver.beeps(), 0);
            EXPECT_EQ(driver.rankingFile().name, c.fileName);
            EXPECT_TRUE(fs::exists(driver.rankingPath(c.fileName)));
            EXPECT_EQ(driver.text(1, 22, 30), kTitle);
            continue;
        }
        EXPECT_EQ(driver.beeps(), 1);
        EXPECT_TRUE(driver.rankingFile().name.empty());
        EXPECT_TRUE(fs::is_empty(driver.directory()));
        // Drawn afresh: the question again, an empty answer line, nothing below.
        EXPECT_EQ(driver.text(13, 20, 29), "SCHIAPPE (1) o CAMPIONI (2) ?");
        EXPECT_EQ(driver.row(14), "? " + std::string(78, ' '));
        EXPECT_EQ(driver.row(15), std::string(80, ' '));
        driver.type("2\r");
        EXPECT_EQ(driver.rankingFile().name, "CHAMPION.YAT");
    }
}

TEST(Credits, EnterThatLeavesTheOpeningIsAnEmptyAnswerAtOnce) {
    ProgramDriver driver;
    driver.start();
    driver.type("\r");
    EXPECT_EQ(driver.beeps(), 1);
    EXPECT_EQ(driver.text(13, 20, 29), "SCHIAPPE (1) o CAMPIONI (2) ?");
    EXPECT_EQ(driver.row(14), "? " + std::string(78, ' '));
    EXPECT_EQ(driver.row(15), std::string(80, ' '));
    EXPECT_FALSE(driver.finished());
    EXPECT_TRUE(driver.rankingFile().name.empty());
}

TEST(Credits, KeysTypedDuringTheOpeningAreTheStartOfTheAnswer) {
    {
        SCOPED_TRACE("the key that leaves the opening");
        ProgramDriver driver;
        driver.start();
        driver.type("1");
        EXPECT_EQ(driver.text(14, 1, 4), "? 1 ");
        EXPECT_TRUE(driver.rankingFile().name.empty());
        driver.type("\r");
        EXPECT_EQ(driver.rankingFile().name, "SCHIAPPE.YAT");
    }
    {
        SCOPED_TRACE("a key typed while the letters appear, then Enter");
        ProgramDriver driver;
        driver.typeAfter(1.5, "2");
        driver.start();
        driver.type("\r");
        EXPECT_EQ(driver.beeps(), 0);
        EXPECT_EQ(driver.rankingFile().name, "CHAMPION.YAT");
        EXPECT_EQ(driver.text(1, 22, 30), kTitle);
    }
}

TEST(ProgramEnd, EndOnTheStartScreenClosesTheFileUntouchedAndLeavesABlackScreen) {
    ProgramDriver driver;
    const std::string before = "ANNA      120BRUNO      95" + std::string(7, '\0') + "coda";
    writeBytes(driver.rankingPath("SCHIAPPE.YAT"), before);
    reachStartScreen(driver);
    ASSERT_TRUE(driver.rankingFile().descriptor.isOpen());
    driver.press(keys::end);

    ASSERT_TRUE(driver.finished());
    ASSERT_TRUE(driver.exit().has_value());
    EXPECT_EQ(driver.exit()->kind, ProgramExit::Kind::orderly);
    EXPECT_EQ(driver.exit()->status, 0);
    EXPECT_FALSE(driver.rankingFile().descriptor.isOpen());
    EXPECT_EQ(readBytes(driver.rankingPath("SCHIAPPE.YAT")), before);
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column) {
            ASSERT_EQ(driver.cell(row, column).glyph, ' ') << row << "," << column;
            ASSERT_EQ(driver.cell(row, column).attribute.background(), 0) << row << "," << column;
        }
    EXPECT_EQ(driver.screen().cursorRow, 1);
    EXPECT_EQ(driver.screen().cursorColumn, 1);
    EXPECT_TRUE(driver.backend().shown() == driver.screen());  // and it reached the terminal
}

TEST(ProgramEnd, EndAfterAShowingLeavesTheFileAsThatShowingWroteIt) {
    ProgramDriver driver;
    writeBytes(driver.rankingPath("CHAMPION.YAT"), "ANNA      120");
    leaveOpening(driver);
    driver.type("2\r");
    driver.type("1");
    driver.type("\r");
    // Read before End closes the file, so what the showing wrote must already be there.
    const std::string written = readBytes(driver.rankingPath("CHAMPION.YAT"));
    // The showing fills the file up with zero bytes: 13 + 117 = 130, ten entries of 13 bytes.
    EXPECT_EQ(written, "ANNA      120" + std::string(117, '\0'));
    driver.press(keys::end);
    ASSERT_TRUE(driver.finished());
    EXPECT_EQ(driver.exit()->kind, ProgramExit::Kind::orderly);
    EXPECT_EQ(readBytes(driver.rankingPath("CHAMPION.YAT")), written);
}

TEST(ProgramEnd, EndInTheFirstFieldOfAGameLosesTheGameAndLeavesTheFile) {
    ProgramDriver driver;
    const std::string before = "ANNA      120";
    writeBytes(driver.rankingPath("SCHIAPPE.YAT"), before);
    reachStartScreen(driver);
    driver.type("2");
    ASSERT_EQ(driver.text(4, 3, 17), "Quanti giocatori?");
    driver.press(keys::end);
    ASSERT_TRUE(driver.finished());
    EXPECT_EQ(driver.exit()->kind, ProgramExit::Kind::orderly);
    // Still 13 bytes: starting a game does not even pad the file as showing the ranking does.
    EXPECT_EQ(readBytes(driver.rankingPath("SCHIAPPE.YAT")), before);
    EXPECT_EQ(driver.row(4), std::string(80, ' '));
    EXPECT_EQ(driver.cell(4, 3).attribute.background(), 0);
}

// The program's waits fail from the moment `failing` is set, with `failure`.
template <typename Failure>
void failTheTerminalWhen(ProgramDriver& driver, const bool& failing, Failure failure) {
    // The driver's own handler is copied first and called by the new one, so waits work as before
    // until the flag is set. The flag is held by reference, so the caller can set it later and
    // must keep it alive while the program may wait. The failure is held by value and thrown with
    // the caller's type, which decides how the program treats it.
    auto idle = driver.backend().onIdle;
    driver.backend().onIdle = [&failing, failure, idle] {
        if (failing) throw failure;
        idle();
    };
}

TEST(ProgramEnd, ATerminalThatFailsClosesTheFileAndEndsAsAnInternalError) {
    ProgramDriver driver;
    bool failing = false;
    failTheTerminalWhen(driver, failing, std::runtime_error("reading the terminal: EIO"));
    reachStartScreen(driver);
    ASSERT_TRUE(driver.rankingFile().descriptor.isOpen());
    failing = true;
    driver.type("1");  // the ranking screen, which waits for Enter

    ASSERT_TRUE(driver.finished());
    ASSERT_TRUE(driver.exit().has_value());
    EXPECT_EQ(driver.exit()->kind, ProgramExit::Kind::fatal);
    EXPECT_EQ(driver.exit()->status, 1);
    EXPECT_EQ(driver.exit()->message, "poker: internal error: reading the terminal: EIO");
    EXPECT_FALSE(driver.rankingFile().descriptor.isOpen());
    EXPECT_EQ(driver.text(1, 25, 30), " C  L  A  S  S  I  F  I  C  A ");  // left as it was
}

TEST(ProgramEnd, WhatIsNoneOfOursGoesOnUpOnceTheFileIsClosed) {
    ProgramDriver driver;
    bool failing = false;
    failTheTerminalWhen(driver, failing, 42);
    reachStartScreen(driver);
    failing = true;
    EXPECT_THROW(driver.type("1"), int);
    EXPECT_FALSE(driver.rankingFile().descriptor.isOpen());
}

TEST(ProgramLoop, ComingBackToTheStartScreenDoesNotDeepenTheStack) {
    ProgramDriver driver;
    // Where the program's stack stands each time it waits for a key.
    std::set<std::uintptr_t> depths;
    auto idle = driver.backend().onIdle;
    driver.backend().onIdle = [&depths, idle] {
        // The handler's frame address stands for the depth of the call that reached it: the same
        // path from the same depth gives the same address. If screens called one another instead
        // of returning, each of the 30 rounds would add new addresses and soon pass the limit of
        // four.
        depths.insert(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
        idle();
    };
    reachStartScreen(driver);
    for (int round = 0; round < 30; ++round) {
        driver.type("1");
        // Both checks in the loop prove that the round really went to the ranking and back;
        // without them a program stuck on one screen would also show few depths.
        ASSERT_EQ(driver.text(1, 25, 30), " C  L  A  S  S  I  F  I  C  A ") << round;
        driver.type("\r");
        ASSERT_EQ(driver.text(1, 22, 30), kTitle) << round;
    }
    // The opening, the credits, the start screen and the ranking each wait at
    // one depth of their own, however often they come round.
    EXPECT_LE(depths.size(), 4u);
}

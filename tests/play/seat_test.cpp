#include "play/seat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "console/keys/key_names.h"
#include "game/tables.h"
#include "play/game.h"
#include "play/players.h"
#include "play/score_sheet.h"
#include "play/turn.h"
#include "play_fixture.h"
#include "support/expected_screen.h"
#include "support/strategy_games.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;

namespace {

struct Options {
    bool computer = false;
    bool hints = false;
};

// One turn of player 1, named `name`, whose sheet has only YATZEE free: the
// best play keeps the largest group of alike faces, scored in 13.
GameStateDriver::Program yatzeeTurn(Options options, const std::string& name,
                                    std::vector<Turn>& shown) {
    return [=, &shown](GameState& s, Console& c) {
        s.options = {.computer = options.computer, .hints = options.hints};
        s.strategy = solvedStrategy();
        s.playerCount = 1;
        s.playerNames[1] = name;
        s.playedByProgram[1] = options.computer;
        for (int category = 1; category <= 12; ++category) s.scoreSheet[1][category] = usedMark;
        drawScoreSheet(s, c);
        beginTurns(s, c);
        playTurn(s, c, [&shown](const Turn& turn) { shown.push_back(turn); });
    };
}

// Every text the dice and category fields held, as the waits saw them, with
// the moment each first showed.
using FieldTexts = std::vector<std::pair<double, std::string>>;
void watchFields(GameDriver& d, FieldTexts& fields) {
    d.backend().onWait = [&d, &fields](const Screen& screen) {
        const std::string now = screen.text(23, 20, 5) + "|" + screen.text(24, 20, 2);
        if (fields.empty() || fields.back().second != now)
            fields.emplace_back(d.backend().now(), now);
    };
}

}  // namespace

TEST(Hints, TheFieldsOpenHoldingTheBestAnswerAndEnterTakesIt) {
    std::vector<Turn> shown;
    GameDriver d(yatzeeTurn({.hints = true}, "ANNA", shown));
    d.nextDice({3, 1, 3, 2, 3});  // three threes: throw dice 2 and 4 again
    d.nextDice({3, 5});           // four (die 4 a five): throw die 4 again
    d.nextDice({3});
    d.start();
    EXPECT_EQ(d.text(23, 20, 5), "   24");
    // In the light grey of a suggestion, not the white of typed text.
    EXPECT_EQ(d.cell(23, 24).attribute, color(Color::white, Color::black));
    EXPECT_EQ(d.screen().cursorRow, 23);
    d.type("\r");
    EXPECT_EQ(d.text(23, 20, 5), "    4");
    d.type("\r");
    // After the third throw, the category field at once.
    EXPECT_EQ(d.screen().cursorRow, 24);
    EXPECT_EQ(d.text(24, 20, 2), "13");
    d.type("\r");
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(shown.back().throwsMade, 3);
    EXPECT_EQ(d.beeps(), 0);
}

TEST(Hints, AHintIsEditedAsAnyAnswerAndComesBackWithShiftTab) {
    std::vector<Turn> shown;
    GameDriver d(yatzeeTurn({.hints = true}, "ANNA", shown));
    d.nextDice({6, 6, 6, 6, 6});
    d.start();
    // Five alike: nothing to throw again, the field is blank.
    EXPECT_EQ(d.text(23, 20, 5), std::string(5, kFill[0]));
    d.type("\r");
    EXPECT_EQ(d.text(24, 20, 2), "13");
    d.press(keys::shiftTab);
    EXPECT_EQ(d.screen().cursorRow, 23);
    d.type("1\r");  // typed over the advice: die 1 again
    EXPECT_EQ(shown.back().throwsMade, 2);
}

TEST(Hints, ADigitTypedOverTheDiceHintThrowsThatDieAlone) {
    std::vector<Turn> shown;
    GameDriver d(yatzeeTurn({.hints = true}, "ANNA", shown));
    d.nextDice({3, 1, 3, 2, 3});  // the hint: dice 2 and 4
    d.nextDice({4});
    d.start();
    d.type("1\r");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.back().dice.items, (std::array<int, 5>{4, 1, 3, 2, 3}));
    EXPECT_EQ(d.beeps(), 0);
}

TEST(ComputerSeat, TypesTheBestAnswersKeyByKeyAtAPersonsPace) {
    std::vector<Turn> shown;
    GameDriver d(yatzeeTurn({.computer = true}, "COMPUTER", shown));
    FieldTexts fields;
    watchFields(d, fields);
    d.nextDice({3, 1, 3, 2, 3});
    d.nextDice({3, 5});
    d.nextDice({3});
    d.start();  // nobody types: it plays the whole turn
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(shown.back().throwsMade, 3);
    EXPECT_EQ(d.text(24, 20, 2), "13");

    const std::string blank5(5, kFill[0]), blank2(2, kFill[0]);
    std::vector<std::string> texts;
    for (const auto& [at, text] : fields) texts.push_back(text);
    const std::vector<std::string> typed = {
        blank5 + "|  ",  // the dice field opens
        "2" + kFill + kFill + kFill + kFill + "|  ",
        "24" + kFill + kFill + kFill + "|  ",
        "   24|  ",      // Enter: written back as the editor does
        blank5 + "|  ",  // the second throw
        "4" + kFill + kFill + kFill + kFill + "|  ",
        "    4|  ",
        "    4|" + blank2,  // the third: the category field
        "    4|1" + kFill,
        "    4|13",
    };
    // From the dice field's opening on, what was typed comes in order.
    const auto opened = std::find(texts.begin(), texts.end(), typed.front());
    EXPECT_EQ(std::vector<std::string>(opened, texts.end()), typed);
    // A look at each throw, then a key each quarter of a second.
    const auto at = [&](const std::string& text) {
        for (const auto& [time, seen] : fields)
            if (seen == text) return time;
        return -1.0;
    };
    EXPECT_NEAR(at(typed[1]) - at(typed[0]), 1.0, 0.01);
    EXPECT_NEAR(at(typed[2]) - at(typed[1]), 0.25, 0.01);
    EXPECT_NEAR(at(typed[3]) - at(typed[2]), 0.25, 0.01);
    EXPECT_NEAR(at(typed[8]) - at(typed[7]), 1.0, 0.01);
}

TEST(ComputerSeat, EnterPlaysTheRestOfItsTurnAtOnceWithEveryAnswerStillDrawn) {
    std::vector<Turn> shown;
    GameDriver d(yatzeeTurn({.computer = true}, "COMPUTER", shown));
    FieldTexts fields;
    watchFields(d, fields);
    d.nextDice({3, 1, 3, 2, 3});
    d.nextDice({3, 5});
    d.nextDice({3});
    // Half-way through its look at the first throw; the keys after Enter are
    // dropped as ever.
    d.backend().schedule(0.5, {"\r", "7", keys::left});
    d.start();
    ASSERT_TRUE(d.finished());
    EXPECT_FALSE(d.exit());
    EXPECT_EQ(shown.back().throwsMade, 3);
    EXPECT_EQ(d.text(24, 20, 2), "13");
    EXPECT_EQ(d.beeps(), 0);
    // Only the dice still land one after the other, 0.2 s a throw.
    EXPECT_LT(d.backend().now(), 0.5 + 2 * 0.2 + 0.05);
    std::vector<std::string> texts;
    for (const auto& [at, text] : fields)
        if (at >= 0.5) texts.push_back(text);
    const std::vector<std::string> typed = {"2" + kFill + kFill + kFill + kFill + "|  ",
                                            "24" + kFill + kFill + kFill + "|  ",
                                            "   24|  ",
                                            "4" + kFill + kFill + kFill + kFill + "|  ",
                                            "    4|  ",
                                            "    4|1" + kFill,
                                            "    4|13"};
    for (const std::string& text : typed)
        EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
}

TEST(ComputerSeat, AfterAStopItLooksAtTheThrowAgainBeforeItTypes) {
    std::vector<Turn> shown;
    GameDriver d(yatzeeTurn({.computer = true}, "COMPUTER", shown));
    FieldTexts fields;
    watchFields(d, fields);
    d.nextDice({3, 1, 3, 2, 3});
    d.nextDice({3, 5});
    d.nextDice({3});
    // The dice field opens at 0.2 s, once the dice have landed; Ctrl+Z
    // comes in the look at them, and the shell continues the game 30 s on.
    d.backend().scheduleStop(0.6, 30.0);
    d.start();
    ASSERT_TRUE(d.finished());
    const std::string firstKey = "2" + kFill + kFill + kFill + kFill + "|  ";
    const auto typed = std::find_if(fields.begin(), fields.end(),
                                    [&](const auto& field) { return field.second == firstKey; });
    ASSERT_NE(typed, fields.end());
    EXPECT_NEAR(typed->first, 30.6 + 1.0, 0.01) << "a whole look after the continuation";
}

TEST(ComputerSeat, EndEndsTheProgramAndOtherKeysAreDroppedWithoutABeep) {
    for (const bool pressEnd : {false, true}) {
        std::vector<Turn> shown;
        GameDriver d(yatzeeTurn({.computer = true}, "COMPUTER", shown));
        d.nextDice({3, 1, 3, 2, 3});
        d.nextDice({3, 5});
        d.nextDice({3});
        // Enter is not among them: it hurries the turn.
        d.backend().schedule(0.5, {"7", keys::left, keys::tab});
        if (pressEnd) d.backend().schedule(2.0, {keys::end});
        d.start();
        ASSERT_TRUE(d.finished());
        EXPECT_EQ(d.beeps(), 0);
        if (pressEnd) {
            ASSERT_TRUE(d.exit());
            EXPECT_EQ(d.exit()->kind, ProgramExit::Kind::orderly);
            EXPECT_EQ(shown.back().throwsMade, 2) << "ended in the middle of its turn";
        } else {
            EXPECT_FALSE(d.exit());
            EXPECT_EQ(shown.back().throwsMade, 3);
        }
    }
}

TEST(ComputerSeat, AGameOfComputersOnlyPlaysItselfToTheEnd) {
    GameDriver d([](GameState& s, Console& c) {
        s.options.computer = true;
        s.strategy = solvedStrategy();
        playGame(s, c);
    });
    d.start();
    // Every level: the weaker ones' answers, drawn at random, are always
    // taken by the fields, or a field would beep and wait for the keyboard.
    enterPlayerNames(d, {"computer", "Computer1", "COMPUTER2", "computer3"});
    // Nobody types again: the end of the game waits for Enter.
    EXPECT_EQ(d.text(24, 33, 9), " PREMERE ");
    EXPECT_EQ(d.state().turnsPlayed, 52);
    EXPECT_EQ(d.beeps(), 0);
    for (int p = 1; p <= 4; ++p) {
        EXPECT_TRUE(d.state().playedByProgram[p]);
        EXPECT_EQ(d.state().weakerLevel[p], p - 1);
    }
}

TEST(ComputerSeat, AWeakerComputerDrawsItsAnswersFromTheGamesChance) {
    for (const std::string name : {"COMPUTER", "COMPUTER1"}) {
        std::vector<Turn> shown;
        GameDriver d(yatzeeTurn({.computer = true}, name, shown));
        d.state().weakerLevel[1] = name == "COMPUTER" ? 0 : 1;
        d.nextDice({3, 1, 3, 2, 3});
        // The chance of its dice field: the lowest picks the first of its
        // answers, to keep all five.
        d.backend().injectRandom({0.0f});
        d.nextDice({3, 5});
        d.nextDice({3});
        d.start();
        ASSERT_TRUE(d.finished());
        EXPECT_EQ(d.beeps(), 0);
        // The best throws dice 2 and 4 again, and the one after.
        EXPECT_EQ(shown.back().throwsMade, name == "COMPUTER" ? 3 : 1) << name;
    }
}

TEST(ComputerSeat, OnlyTheNameComputerWithTheOptionIsThePrograms) {
    for (const bool option : {true, false}) {
        GameDriver d([option](GameState& s, Console& c) {
            s.options.computer = option;
            enterPlayers(s, c);
        });
        d.start();
        enterPlayerNames(
            d, {"COMPUTER", " computer", "COMPUTERS", "cOmPuTeR3", "COMPUTER4", "computer0"});
        ASSERT_TRUE(d.finished());
        EXPECT_EQ(d.state().playedByProgram[1], option);
        EXPECT_FALSE(d.state().playedByProgram[2]);
        EXPECT_FALSE(d.state().playedByProgram[3]);
        EXPECT_EQ(d.state().playedByProgram[4], option);
        EXPECT_EQ(d.state().weakerLevel[4], option ? 3 : 0);
        EXPECT_FALSE(d.state().playedByProgram[5]);
        EXPECT_FALSE(d.state().playedByProgram[6]);
    }
}

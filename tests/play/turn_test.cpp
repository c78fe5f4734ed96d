#include "play/turn.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/field_editor.h"
#include "play/score_sheet.h"
#include "play_fixture.h"
#include "support/scripted_backend.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;

namespace {

// What one turn showed and decided.
struct TurnSeen {
    std::vector<Turn> shown;      // the turn each time its dice were on screen
    // Stays empty while the turn is still waiting for an answer, so tests read it after finished()
    // holds.
    std::optional<Turn> decided;  // what the turn returned
    // Needs at least one recorded showing; back() on an empty vector is undefined.
    const Turn& now() const { return shown.back(); }
};

// One turn on a fresh sheet; `setUp` may change the state before it starts.
GameStateDriver::Program oneTurn(TurnSeen& seen, int players,
                                 std::function<void(GameState&)> setUp = {}) {
    return [&seen, players, setUp = std::move(setUp)](GameState& s, Console& c) {
        s.playerCount = players;
        for (int p = 1; p <= players; ++p) {
            // Built apart, then moved in: assigning "P" in place trips a false
            // -Wrestrict of GCC 12.
            std::string name = "P";
            name += std::to_string(p);
            s.playerNames[p] = std::move(name);
        }
        if (setUp) setUp(s);
        drawScoreSheet(s, c);
        beginTurns(s, c);
        seen.decided = playTurn(s, c, [&seen](const Turn& turn) { seen.shown.push_back(turn); });
    };
}

std::vector<int> diceOf(const Turn& turn) {
    std::vector<int> faces;
    for (int face : turn.dice) faces.push_back(face);
    return faces;
}

}  // namespace

TEST(ThrowDie, DrawsAgainOnZeroAndMapsSevenths) {
    struct Case {
        std::deque<float> randoms;
        int face;
    };
    // The face is the whole part of seven times the random number, and 0 means another draw: 0.1
    // gives 0.7, so 0.2 is drawn and its 1.4 makes a 1, while 0.99 gives 6.93, a 6.
    const std::vector<Case> cases = {
        {{0.1f, 0.2f}, 1},         // below one seventh means nothing: draw again
        {{0.99f}, 6},              //
        {{0.0f, 0.05f, 0.5f}, 3},  //
        {{0.2857143f}, 2},         // just past two sevenths
    };
    for (const Case& c : cases) {
        ScriptedBackend backend;
        Console console{backend};
        backend.injectRandom(c.randoms);
        // A marker behind the case's own numbers: if throwDie drew one too many, the last check
        // would no longer find it. 0.75 is exact in binary, so comparing for equality is sound.
        backend.injectRandom({0.75f});
        EXPECT_EQ(throwDie(console), c.face) << c.randoms.front();
        EXPECT_EQ(console.random(), 0.75f) << "took more chance than it needed";
    }
}

TEST(BeginTurns, SeedsTheDiceOnceWithTheSystemsSeedAsItCame) {
    TurnSeen seen;
    GameStateDriver d(oneTurn(seen, 1));
    // This is 2^32 - 1, which a double holds exactly but a float would round up to 4294967296.
    d.backend().nextSeed = 4294967295.0;  // the largest: no bit of it may be lost
    d.nextDice({1, 2, 3, 4, 6});
    d.start();
    EXPECT_EQ(d.backend().seeds(), std::vector<double>{4294967295.0});
}

TEST(ShowDice, EachDieIsOnScreenBeforeTheNextIsDrawn) {
    ScriptedBackend backend;
    Console console{backend};
    DiceSet dice;
    for (int k = 1; k <= 5; ++k) dice[k] = k;
    // Counted from here so that anything presented earlier is left out of the five, one per die.
    const int presentsBefore = backend.presents();
    showDice(console, dice);
    EXPECT_GE(backend.presents() - presentsBefore, 5);
    EXPECT_GT(backend.now(), 0.0);
    EXPECT_LT(backend.now(), 0.5);  // a glance, not a wait
}

TEST(PlayTurn, TheFirstThrowIsShownAndTheLabelsAreThoseOfThePlayer) {
    TurnSeen seen;
    GameDriver d(oneTurn(seen, 1, [](GameState& s) { s.scoreSheet[1][9] = usedMark; }));
    d.nextDice({1, 2, 3, 4, 6});
    d.start();
    for (int k = 1; k <= 5; ++k) expectDie(d, k, seen.now().dice[k]);
    EXPECT_EQ(diceOf(seen.now()), (std::vector<int>{1, 2, 3, 4, 6}));
    expectColors(d, 23, 32, 5, Color::yellow, Color::blue, false);
    expectColors(d, 25, 72, 5, Color::yellow, Color::blue, false);
    EXPECT_EQ(d.text(15, 1, 11), std::string(11, ' '));  // FULL is used
    EXPECT_EQ(d.text(16, 1, 11), "10 MINIMA  ");
    expectColors(d, 16, 1, 11, Color::brightWhite, Color::blue, false);
    EXPECT_EQ(d.text(25, 20, 1), " ");  // one player: nobody is asked
    EXPECT_EQ(d.screen().cursorRow, 23);

    d.type("\r");  // keeps the first throw
    EXPECT_EQ(d.screen().cursorRow, 24);
    d.type("9\r");  // FULL is not free
    EXPECT_EQ(d.beeps(), 1);
    d.press(keys::backspace);
    d.type("10\r");
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(seen.decided->category, 10);
    EXPECT_EQ(seen.decided->throwsMade, 1);
}

TEST(PlayTurn, RefusedDiceAnswersBeepAndStayAsTheEditorLeftThem) {
    struct Case {
        std::string typed, shown;
    };
    // The editor writes an answer back right-aligned in its five columns, so 11 becomes three
    // blanks and 11 even when the turn then refuses it.
    const std::vector<Case> cases = {
        {"11", "   11"},     // a die named twice
        {"6", "    6"},      // no such die
        {"0", "    0"},      //
        {"1.5", "  1.5"},    //
        {"66666", "66666"},  // above 54321, refused by the editor itself
    };
    for (const Case& c : cases) {
        TurnSeen seen;
        GameDriver d(oneTurn(seen, 1));
        d.nextDice({1, 2, 3, 4, 5});
        d.start();
        d.type(c.typed + "\r");
        EXPECT_EQ(d.beeps(), 1) << c.typed;
        EXPECT_EQ(d.text(23, 20, 5), c.shown) << c.typed;
        EXPECT_EQ(d.screen().cursorRow, 23) << c.typed;
        EXPECT_EQ(seen.now().throwsMade, 1) << c.typed;
        EXPECT_EQ(diceOf(seen.now()), (std::vector<int>{1, 2, 3, 4, 5})) << c.typed;
    }
}

TEST(PlayTurn, RefusedCategoryAnswersBeepAndStayAsTheEditorLeftThem) {
    struct Case {
        std::string typed, shown;
    };
    const std::vector<Case> cases = {
        {"", kFill + kFill},  // nothing named
        {"0", " 0"},          //
        {".5", ".5"},         // not a whole number
        {"7", " 7"},          // already used
        {"14", "14"},         // above 13, refused by the editor itself
    };
    for (const Case& c : cases) {
        TurnSeen seen;
        GameDriver d(oneTurn(seen, 1, [](GameState& s) { s.scoreSheet[1][7] = usedMark; }));
        d.nextDice({1, 2, 3, 4, 5});
        d.start();
        std::string answer = "\r";  // keeps the first throw
        answer += c.typed;
        answer += "\r";
        d.type(answer);
        EXPECT_EQ(d.beeps(), 1) << c.typed;
        EXPECT_EQ(d.text(24, 20, 2), c.shown) << c.typed;
        EXPECT_EQ(d.screen().cursorRow, 24) << c.typed;
        EXPECT_FALSE(d.finished()) << c.typed;
    }
}

TEST(PlayTurn, ALeadingZeroNamesTheCategory) {
    TurnSeen seen;
    GameDriver d(oneTurn(seen, 1));
    d.nextDice({1, 2, 3, 4, 5});
    d.start();
    // The first Enter leaves the dice field blank and so keeps the throw; 07 then goes to the
    // category field and is written back as a blank and 7.
    d.type("\r07\r");
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(seen.decided->category, 7);
    EXPECT_EQ(d.text(24, 20, 2), " 7");
    EXPECT_EQ(d.beeps(), 0);
}

TEST(PlayTurn, DiceThrowAgainInTheOrderTyped) {
    TurnSeen seen;
    GameDriver d(oneTurn(seen, 1));
    d.nextDice({1, 1, 1, 1, 1});
    d.start();
    d.nextDice({6, 2});
    d.type("31\r");  // die 3 takes the first value, die 1 the second
    EXPECT_EQ(diceOf(seen.now()), (std::vector<int>{2, 1, 6, 1, 1}));
    EXPECT_EQ(seen.now().throwsMade, 2);
    EXPECT_EQ(d.text(23, 20, 5), std::string(5, static_cast<char>(kFiller)));  // asked afresh

    d.nextDice({5, 4});
    // The blank between the digits names no die: die 1 takes the 5, die 3 the 4, and the field is
    // written back as 13.
    d.type("1 3\r");
    EXPECT_EQ(diceOf(seen.now()), (std::vector<int>{5, 1, 4, 1, 1}));
    for (int k = 1; k <= 5; ++k) expectDie(d, k, seen.now().dice[k]);
    EXPECT_EQ(seen.now().throwsMade, 3);
    EXPECT_EQ(d.text(23, 20, 5), "   13");
    EXPECT_EQ(d.screen().cursorRow, 24);  // no fourth throw: the category follows
    EXPECT_EQ(d.beeps(), 0);
}

TEST(PlayTurn, ShiftTabGoesBackToTheDiceUntilTheThirdThrow) {
    TurnSeen seen;
    GameDriver d(oneTurn(seen, 1));
    d.nextDice({1, 1, 1, 1, 1});
    d.start();
    d.type("\r");
    d.type("4");
    d.press(keys::shiftTab);
    EXPECT_EQ(d.screen().cursorRow, 23);
    EXPECT_EQ(d.text(23, 20, 5), std::string(5, static_cast<char>(kFiller)));

    d.nextDice({6});
    d.type("1\r");
    d.type("\r");  // keeps the second throw: to the category
    d.press(keys::shiftTab);
    EXPECT_EQ(d.screen().cursorRow, 23);
    EXPECT_EQ(seen.now().throwsMade, 2);

    d.nextDice({6});
    d.type("2\r");
    EXPECT_EQ(seen.now().throwsMade, 3);
    d.type("6");
    d.press(keys::shiftTab);  // after the third throw, as Enter
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(seen.decided->category, 6);
    EXPECT_EQ(diceOf(*seen.decided), (std::vector<int>{6, 6, 1, 1, 1}));
    EXPECT_EQ(d.beeps(), 0);
    // The record keeps the answers that stood: the dice thrown, not the
    // keeps taken back with Shift+Tab; no hint was offered.
    const TurnRecord& record = seen.decided->record;
    EXPECT_EQ(record.player, 1);
    EXPECT_EQ(record.throwsMade, 3);
    EXPECT_EQ(record.category, 6);
    using Faces = std::array<std::uint8_t, kDice>;
    EXPECT_EQ(record.dice, (std::array<Faces, 3>{Faces{1, 1, 1, 1, 1}, Faces{6, 1, 1, 1, 1},
                                                 Faces{6, 6, 1, 1, 1}}));
    EXPECT_EQ(record.thrownAgain, (std::array<std::uint8_t, 2>{0b1, 0b10}));
    EXPECT_EQ(record.suggested, (std::array<std::int8_t, 3>{-1, -1, -1}));
}

TEST(PlayTurn, APlayerWithNothingLeftIsRefusedAndProposedAgain) {
    TurnSeen seen;
    // Player 1's whole row is marked as used, yet player 1 is still the one proposed; the refusal
    // comes once the proposal is accepted with Enter.
    GameDriver d(oneTurn(seen, 3, [](GameState& s) {
        for (auto& cell : s.scoreSheet[1]) cell = usedMark;
    }));
    d.nextDice({2, 2, 2, 2, 2});
    d.start();
    EXPECT_EQ(d.text(25, 20, 1), "1");
    EXPECT_EQ(d.screen().cursorRow, 25);

    d.type("\r");
    EXPECT_EQ(d.beeps(), 1);
    EXPECT_EQ(d.text(25, 20, 1), "1");
    EXPECT_EQ(d.screen().cursorRow, 25);

    d.type(" \r");  // nobody: the proposal comes back, not the blank
    EXPECT_EQ(d.beeps(), 2);
    EXPECT_EQ(d.text(25, 20, 1), "1");

    d.type("4\r");  // above the count, refused by the editor
    EXPECT_EQ(d.beeps(), 3);

    d.type("3\r");
    EXPECT_EQ(d.screen().cursorRow, 23);
    EXPECT_EQ(d.text(6, 1, 11), " 1         ");  // player 3's labels
    // Enter keeps player 3's first throw, then 2 is the category; player 1's full sheet does not
    // stand in the way.
    d.type("\r2\r");
    ASSERT_TRUE(d.finished());
    EXPECT_EQ(seen.decided->player, 3);
    EXPECT_EQ(d.state().currentPlayer, 3);
    EXPECT_EQ(seen.decided->category, 2);
}

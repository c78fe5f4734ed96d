#include "play/take_back.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "console/keys/key_names.h"
#include "game/field_editor.h"
#include "play/game.h"
#include "play/score_sheet.h"
#include "play_fixture.h"
#include "strategy/solver.h"
#include "support/strategy_games.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;

namespace {

struct Options {
    bool undo = true;
    bool computer = false;
    bool review = false;
};

GameStateDriver::Program wholeGame(Options options) {
    return [options](GameState& s, Console& c) {
        s.options.undo = options.undo;
        s.options.computer = options.computer;
        s.options.review = options.review;
        if (options.computer || options.review) s.strategy = solvedStrategy();
        playGame(s, c);
    };
}

// What the turns and the scoring leave in the state.
struct Sheet {
    ScoreSheet scoreSheet;
    OneBased<int, kMaxPlayers> partialTotal, upperDifference;
    int currentPlayer, turnsPlayed;
    friend bool operator==(const Sheet&, const Sheet&) = default;
};

Sheet sheetOf(GameStateDriver& d) {
    const GameState& s = d.state();
    return {s.scoreSheet, s.partialTotal, s.upperDifference, s.currentPlayer, s.turnsPlayed};
}

// Where two screens differ, cell by cell, with the cells of `skipped` (the
// category field) passed over; empty when they are alike.
std::string differences(const Screen& was, const Screen& is, bool skipCategoryField) {
    std::string out;
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kColumns; ++col) {
            if (skipCategoryField && row == kCategoryAnswerRow && col >= kAnswerColumn &&
                col <= kAnswerColumn + 1)
                continue;
            const Cell a = was.at(row, col), b = is.at(row, col);
            if (a == b) continue;
            out += std::to_string(row) + "," + std::to_string(col) + ": '" +
                   std::string(1, static_cast<char>(a.glyph)) + "' " +
                   std::to_string(a.attribute.value) + " became '" +
                   std::string(1, static_cast<char>(b.glyph)) + "' " +
                   std::to_string(b.attribute.value) + "\n";
        }
    return out;
}

// A game up to the turn whose scoring is taken back, that turn up to its
// category field, and the category meant.
struct TakeBackCase {
    const char* what;
    std::vector<std::string> names;
    std::vector<ScriptedTurn> before;  // scored in turn, every proposal taken
    std::string proposalAnswer;        // what the taken-back turn's player field gets
    std::vector<std::vector<int>> throws;
    std::string throwKeys;   // from the first dice field to the category field
    std::vector<int> lying;  // the dice when the category is typed
    int mistyped, meant;
    std::vector<int> nextThrow;  // the next turn's first throw: a lone player's comes before Esc
};

const std::vector<TakeBackCase> kTakeBackCases = {
    {"the first face scored: MEDIA and PARZIALE blank again",
     {"ANNA"},
     {},
     "",
     {{1, 1, 4, 6, 6}},
     "\r",
     {1, 1, 4, 6, 6},
     1,
     12,
     {5, 5, 5, 2, 3}},
    {"a face after faces: MEDIA back to its value",
     {"ANNA"},
     {{{3, 3, 3, 3, 1}, 3}, {{2, 2, 1, 4, 5}, 2}},
     "",
     {{6, 6, 2, 2, 2}},
     "\r",
     {6, 6, 2, 2, 2},
     6,
     1,
     {1, 2, 3, 4, 5}},
    {"a combination typed for another",
     {"ANNA"},
     {{{4, 4, 4, 1, 1}, 4}},
     "",
     {{5, 5, 5, 5, 5}},
     "\r",
     {5, 5, 5, 5, 5},
     7,
     13,
     {6, 6, 6, 1, 2}},
    {"a lone player's second throw",
     {"ANNA"},
     {},
     "",
     {{2, 3, 4, 5, 1}, {6}},
     "5\r\r",
     {2, 3, 4, 5, 6},
     1,
     11,
     {3, 3, 3, 3, 3}},
    {"three players, the third typed out of turn, its three throws",
     {"ANNA", "BRUNO", "CARLA"},
     {{{1, 1, 1, 2, 3}, 1}},
     "3\r",
     {{2, 2, 3, 4, 5}, {2}, {2}},
     "3\r4\r",
     {2, 2, 2, 2, 5},
     1,
     7,
     {}},
    {"two players, the first again after the second",
     {"ANNA", "BRUNO"},
     {{{1, 1, 1, 2, 3}, 1}, {{6, 6, 6, 6, 1}, 6}},
     "\r",
     {{4, 4, 4, 4, 2}},
     "\r",
     {4, 4, 4, 4, 2},
     9,
     8,
     {}},
};

// Plays the case up to the category field of the turn to take back.
void playUpToTheCategory(GameDriver& d, const TakeBackCase& c) {
    queueDice(d, c.before);
    for (const std::vector<int>& faces : c.throws) d.nextDice(faces);
    d.start();
    enterPlayerNames(d, c.names);
    const std::string proposal = c.names.size() > 1 ? "\r" : "";
    for (const ScriptedTurn& turn : c.before) playScriptedTurn(d, turn, proposal);
    d.type(c.proposalAnswer + c.throwKeys);
}

}  // namespace

// Each case twice: once mistyped and taken back, once typed right at once.
// Taking back puts the screen and the state back as they were before Enter,
// the category field open again; the scoring made then leaves both as if
// only it had been typed. Esc after it beeps: a turn is taken back once.
TEST(TakeBack, EscInTheNextTurnsFirstFieldPutsTheScoringBackAsItWas) {
    for (const TakeBackCase& c : kTakeBackCases) {
        SCOPED_TRACE(c.what);
        const bool onePlayer = c.names.size() == 1;
        GameDriver taken(wholeGame({}));
        GameDriver straight(wholeGame({}));
        playUpToTheCategory(taken, c);
        playUpToTheCategory(straight, c);

        taken.type(std::to_string(c.mistyped));
        const Screen beforeEnter = taken.screen();
        const Sheet sheetBefore = sheetOf(taken);
        const int player = sheetBefore.currentPlayer;
        const int row = categoryRow(c.mistyped);
        if (onePlayer) taken.nextDice(c.nextThrow);
        taken.type("\r");
        ASSERT_EQ(taken.state().turnsPlayed, sheetBefore.turnsPlayed + 1);
        EXPECT_NE(taken.text(row, cellColumn(player), 3), "   ");
        // The next turn's first field waits; a lone player's throw is on the table.
        ASSERT_EQ(taken.screen().cursorRow, onePlayer ? kDiceAnswerRow : kPlayerAnswerRow);
        if (onePlayer) expectDie(taken, 1, c.nextThrow[0]);

        taken.press(keys::escape);
        EXPECT_EQ(taken.beeps(), 0);
        EXPECT_EQ(differences(beforeEnter, taken.screen(), true), "");
        EXPECT_TRUE(sheetOf(taken) == sheetBefore);
        // Spelled out: the cell, the label column and the dice as they were.
        EXPECT_EQ(taken.text(row, cellColumn(player), 3), "   ");
        EXPECT_EQ(taken.text(row, 1, 11), categoryLabels[c.mistyped]);
        for (int k = 1; k <= kDice; ++k)
            expectDie(taken, k, c.lying[static_cast<std::size_t>(k - 1)]);
        EXPECT_EQ(taken.text(kCategoryAnswerRow, kAnswerColumn, 2), kFill + kFill);
        EXPECT_EQ(taken.screen().cursorRow, kCategoryAnswerRow);
        EXPECT_EQ(taken.screen().cursorColumn, kAnswerColumn);

        for (GameDriver* d : {&taken, &straight}) {
            if (onePlayer) d->nextDice(c.nextThrow);
            d->type(std::to_string(c.meant) + "\r");
        }
        EXPECT_EQ(differences(straight.screen(), taken.screen(), false), "");
        EXPECT_EQ(taken.screen().cursorRow, straight.screen().cursorRow);
        EXPECT_EQ(taken.screen().cursorColumn, straight.screen().cursorColumn);
        EXPECT_TRUE(sheetOf(taken) == sheetOf(straight));

        const Screen scoredAgain = taken.screen();
        taken.press(keys::escape);
        EXPECT_EQ(taken.beeps(), 1);
        EXPECT_EQ(differences(scoredAgain, taken.screen(), false), "");
        EXPECT_TRUE(sheetOf(taken) == sheetOf(straight));
        EXPECT_EQ(straight.beeps(), 0);
    }
}

// Esc refused with a beep, the scoring standing and nothing else changed:
// once the next turn's first field has had a key, and without the option.
TEST(TakeBack, EscAnywhereElseKeepsItsMeaning) {
    const struct {
        const char* what;
        bool undo;
        std::vector<std::string> names;
        std::vector<std::string> keysFirst;
    } cases[] = {
        {"a digit typed in a lone player's dice field", true, {"ANNA"}, {"1"}},
        {"the cursor moved in a lone player's dice field", true, {"ANNA"}, {keys::left}},
        {"a refused key in the player field", true, {"ANNA", "BRUNO"}, {"x"}},
        {"the player field's proposal typed again", true, {"ANNA", "BRUNO"}, {"2"}},
        {"without the option", false, {"ANNA"}, {}},
        {"without the option, two players", false, {"ANNA", "BRUNO"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameDriver d(wholeGame({.undo = c.undo}));
        d.nextDice({3, 3, 3, 1, 2});
        d.nextDice({6, 5, 4, 3, 2});
        d.start();
        enterPlayerNames(d, c.names);
        playScriptedTurn(d, {{}, 3}, c.names.size() > 1 ? "\r" : "");
        ASSERT_EQ(d.state().turnsPlayed, 1);
        d.press(c.keysFirst);
        const int beeps = d.beeps();
        const Screen before = d.screen();
        const Sheet sheet = sheetOf(d);
        d.press(keys::escape);
        EXPECT_EQ(d.beeps(), beeps + 1);
        EXPECT_EQ(differences(before, d.screen(), false), "");
        EXPECT_EQ(d.screen().cursorColumn, before.cursorColumn);
        EXPECT_TRUE(sheetOf(d) == sheet);
        EXPECT_EQ(d.text(categoryRow(3), cellColumn(1), 3), "  9");
    }
}

// The end of the game is a pause, not a field: the last scoring stands.
TEST(TakeBack, TheLastScoringOfAGameStands) {
    GameDriver d(wholeGame({}));
    const std::vector<ScriptedTurn> game = {
        {{1, 1, 1, 2, 3}, 1},  {{2, 2, 2, 1, 3}, 2},  {{3, 3, 3, 1, 2}, 3},  {{4, 4, 4, 1, 2}, 4},
        {{5, 5, 5, 1, 2}, 5},  {{6, 6, 6, 1, 2}, 6},  {{4, 4, 4, 5, 6}, 7},  {{3, 3, 3, 3, 1}, 8},
        {{2, 2, 5, 5, 5}, 9},  {{1, 2, 3, 4, 6}, 10}, {{2, 3, 4, 5, 6}, 11}, {{6, 6, 5, 5, 4}, 12},
        {{5, 5, 5, 5, 5}, 13},
    };
    queueDice(d, game);
    d.start();
    enterPlayerNames(d, {"ANNA"});
    for (const ScriptedTurn& turn : game) playScriptedTurn(d, turn);
    EXPECT_EQ(d.text(24, 33, 9), " PREMERE ");
    const Screen end = d.screen();
    d.press(keys::escape);
    EXPECT_EQ(differences(end, d.screen(), false), "");
    EXPECT_EQ(d.state().turnsPlayed, 13);
    EXPECT_EQ(d.beeps(), 0);
    EXPECT_FALSE(d.finished());
    d.type("\r");
    EXPECT_TRUE(d.finished());
}

// The review after the game counts the answer that stood: a game with a
// scoring taken back reviews as the same game typed right at once.
TEST(TakeBack, TheReviewCountsTheScoringMadeAgain) {
    const std::vector<ScriptedTurn> game = {
        {{1, 1, 1, 2, 3}, 1},  {{2, 2, 2, 1, 3}, 2},  {{3, 3, 3, 1, 2}, 3},  {{4, 4, 4, 1, 2}, 4},
        {{5, 5, 5, 1, 2}, 5},  {{6, 6, 6, 1, 2}, 6},  {{4, 4, 4, 5, 6}, 7},  {{3, 3, 3, 3, 1}, 8},
        {{2, 2, 5, 5, 5}, 9},  {{1, 2, 3, 4, 6}, 10}, {{2, 3, 4, 5, 6}, 11}, {{6, 6, 5, 5, 4}, 12},
        {{5, 5, 5, 5, 5}, 13},
    };
    GameDriver taken(wholeGame({.review = true}));
    GameDriver straight(wholeGame({.review = true}));
    // One throw more for the game taken back: the one its Esc discards.
    taken.nextDice(game[0].dice);
    queueDice(taken, game);
    queueDice(straight, game);
    for (GameDriver* d : {&taken, &straight}) {
        d->start();
        enterPlayerNames(*d, {"ANNA"});
    }
    taken.type("\r2\r");  // the ones scored as twos
    taken.press(keys::escape);
    ASSERT_EQ(taken.state().turnsPlayed, 0);
    taken.type("1\r");
    playScriptedTurn(straight, game[0]);
    for (std::size_t t = 1; t < game.size(); ++t)
        for (GameDriver* d : {&taken, &straight}) playScriptedTurn(*d, game[t]);
    for (const char* page : {"the end of the game", "the table and the chart", "the costliest"}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(differences(straight.screen(), taken.screen(), false), "");
        for (GameDriver* d : {&taken, &straight}) d->type("\r");
    }
    EXPECT_TRUE(taken.finished());
    EXPECT_EQ(taken.beeps(), 0);
}

// The program's player never mistypes: its scoring stands. A person's may be
// taken back while it is next, until it accepts itself.
TEST(TakeBack, TheComputersScoringStandsAndItWaitsForAPersonsEsc) {
    {
        SCOPED_TRACE("the COMPUTER scored");
        GameDriver d(wholeGame({.computer = true}));
        d.start();
        enterPlayerNames(d, {"COMPUTER", "ANNA"});
        // It plays its turn; ANNA is proposed.
        ASSERT_EQ(d.state().turnsPlayed, 1);
        ASSERT_EQ(d.screen().cursorRow, kPlayerAnswerRow);
        const Screen before = d.screen();
        d.press(keys::escape);
        EXPECT_EQ(d.beeps(), 1);
        EXPECT_EQ(differences(before, d.screen(), false), "");
        EXPECT_EQ(d.state().turnsPlayed, 1);
    }
    for (const double escAfter : {1.4, 2.0}) {
        SCOPED_TRACE(escAfter);
        GameDriver d(wholeGame({.computer = true}));
        d.nextDice({2, 2, 2, 5, 6});
        d.start();
        enterPlayerNames(d, {"ANNA", "COMPUTER"});
        d.type("\r\r2");
        const Screen beforeEnter = d.screen();
        // Late in the COMPUTER's look at the table (a second, and the half
        // second a lone Esc takes to come), or once it has accepted itself.
        d.typeAfter(escAfter, "\x1b");
        d.type("\r");
        if (escAfter < 1.5) {
            EXPECT_EQ(d.state().turnsPlayed, 0);
            EXPECT_EQ(differences(beforeEnter, d.screen(), true), "");
            EXPECT_EQ(d.screen().cursorRow, kCategoryAnswerRow);
            d.type("7\r");
            EXPECT_EQ(d.text(categoryRow(7), cellColumn(1), 3), " 17");
            EXPECT_EQ(d.text(categoryRow(2), cellColumn(1), 3), "   ");
        } else {
            // Its keys are its own: the Esc was dropped like any other.
            EXPECT_GE(d.state().turnsPlayed, 1);
            EXPECT_EQ(d.text(categoryRow(2), cellColumn(1), 3), "  6");
        }
        EXPECT_EQ(d.beeps(), 0);
    }
}

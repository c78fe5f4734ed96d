/*
 * Plays whole games through a scripted driver and compares the screen, the colours and the state
 * with totals worked out by hand. The dice are queued before the start, then come the names, then
 * each turn's keys, so the queue must follow the order in which players really throw. Two scripts,
 * one reaching 63 in the upper section and one stopping at 62, are played alone and then mixed
 * among three and six players.
 */
#include "play/game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/glyphs.h"
#include "play/score_sheet.h"
#include "play_fixture.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;

namespace {

// The part of the program under test; GameDriver puts the start screen in front of it.
GameStateDriver::Program wholeGame() {
    return [](GameState& s, Console& c) { playGame(s, c); };
}

// Three dice of every face, 63 in the upper section, and every combination
// made; the last scoring is D.COPPIA, the label that fills all 11 columns.
// 292 before the bonus, 327 with it.
const std::vector<ScriptedTurn> kBonusGame = {
    {{1, 1, 1, 2, 3}, 1},  {{4, 4, 4, 5, 6}, 7},  {{2, 2, 2, 1, 3}, 2}, {{3, 3, 3, 3, 1}, 8},
    {{3, 3, 3, 1, 2}, 3},  {{2, 2, 5, 5, 5}, 9},  {{4, 4, 4, 1, 2}, 4}, {{1, 2, 3, 4, 6}, 10},
    {{5, 5, 5, 1, 2}, 5},  {{2, 3, 4, 5, 6}, 11}, {{6, 6, 6, 1, 2}, 6}, {{5, 5, 5, 5, 5}, 13},
    {{6, 6, 5, 5, 4}, 12},
};
// Indexed by category number, so entry 0 is only padding. Category 7 is the sum 4+4+4+5+6 = 23 and
// category 12 is 6+6+5+5+4 = 26, while entries 1 to 6 add up to 63.
const std::vector<int> kBonusPoints = {0, 3, 6, 9, 12, 15, 18, 23, 35, 30, 25, 40, 26, 50};

// 62 in the upper section: MEDIA goes +6, +1, then -1 and stays there. YATZEE
// gets nothing. 241, no bonus.
const std::vector<ScriptedTurn> kMissedGame = {
    {{6, 6, 6, 6, 1}, 6},  {{5, 5, 1, 2, 3}, 5},  {{1, 2, 3, 4, 6}, 1},  {{2, 2, 2, 1, 3}, 2},
    {{3, 3, 3, 1, 2}, 3},  {{4, 4, 4, 1, 2}, 4},  {{4, 4, 4, 5, 6}, 7},  {{3, 3, 3, 3, 1}, 8},
    {{2, 2, 5, 5, 5}, 9},  {{1, 2, 3, 4, 6}, 10}, {{2, 3, 4, 5, 6}, 11}, {{6, 6, 5, 5, 4}, 12},
    {{1, 3, 3, 4, 6}, 13},
};

// The turns of all players in the order they throw when every proposal is
// taken, starting with `first`.
std::vector<ScriptedTurn> inRotation(const std::vector<std::vector<ScriptedTurn>>& games,
                                     int first) {
    // Players count from 1 and the games from 0. With three players and first 2, the indices run
    // 1, 2, 0 in every round. Each game must hold at least 13 turns.
    const int players = static_cast<int>(games.size());
    std::vector<ScriptedTurn> order;
    for (std::size_t round = 0; round < 13; ++round)
        for (int i = 0; i < players; ++i)
            order.push_back(games[static_cast<std::size_t>((first - 1 + i) % players)][round]);
    return order;
}

// Right-aligned in the three columns of a score cell: 3 becomes two blanks and a 3. The text must
// not be longer than three characters, or the unsigned subtraction wraps around.
std::string number(int value) {
    std::string text = std::to_string(value);
    return std::string(3 - text.size(), ' ') += text;
}

// Blank text alone would also match a label erased in the wrong colour, so the background is
// checked as well.
void expectLabelColumnEmpty(const GameStateDriver& d) {
    for (int c = 1; c <= 13; ++c) {
        EXPECT_EQ(d.text(categoryRow(c), 1, 11), std::string(11, ' ')) << "category " << c;
        EXPECT_EQ(d.cell(categoryRow(c), 1).attribute.background(), 1) << "category " << c;
    }
}

// The final Enter is the only key that leaves the finished sheet.
void expectOnlyEnterLeaves(GameStateDriver& d) {
    // Nine characters of text, three glyphs and a closing blank make the 13 columns compared
    // below.
    std::string prompt = " PREMERE ";
    prompt += glyph::leftTriangle;
    prompt += glyph::horizontal;
    prompt += glyph::bottomRight;
    prompt += ' ';
    EXPECT_EQ(d.text(24, 33, 13), prompt);
    expectColors(d, 24, 33, 13, Color::yellow, Color::blue, false);
    // A key without a character code whose scan code is 13 is not Enter either.
    d.press({keys::escape, "x", keys::left, keys::end, keys::extended(13)});
    EXPECT_FALSE(d.finished());
    d.type("\r");
    EXPECT_TRUE(d.finished());
    EXPECT_FALSE(d.exit().has_value());
}

}  // namespace

TEST(OnePlayerGame, ExactlySixtyThreeEarnsTheBonus) {
    GameDriver d(wholeGame());
    queueDice(d, kBonusGame);
    d.start();
    enterPlayerNames(d, {"ANNA"});
    EXPECT_EQ(d.text(3, 16, 4), "ANNA");
    // The first throw is on screen as soon as the last name is entered, with no further key.
    for (int k = 1; k <= 5; ++k)
        expectDie(d, k, kBonusGame[0].dice[static_cast<std::size_t>(k - 1)]);
    EXPECT_EQ(d.text(6, 1, 11), " 1         ");
    expectColors(d, 6, 1, 11, Color::brightWhite, Color::blue, false);
    EXPECT_EQ(d.text(25, 20, 1), " ");  // nobody to ask in the first turn

    playScriptedTurn(d, kBonusGame[0]);
    EXPECT_EQ(d.text(6, 16, 3), "  3");
    expectColors(d, 6, 16, 3, Color::brightWhite, Color::black, false);
    // Three ones are exactly three of the face, so MEDIA stands at zero.
    EXPECT_EQ(d.text(12, 16, 3), " +0");
    expectColors(d, 12, 16, 3, Color::lightGreen, Color::black, false);
    EXPECT_EQ(d.text(5, 16, 3), "  3");
    EXPECT_EQ(d.text(6, 1, 11), std::string(11, ' '));  // scored: gone from the labels
    // The place that was blank in the first turn now holds the only player's number, though
    // nothing was typed for it.
    EXPECT_EQ(d.text(25, 20, 1), "1");
    expectColors(d, 25, 20, 1, Color::brightWhite, Color::black, false);

    playScriptedTurn(d, kBonusGame[1]);  // a combination leaves MEDIA alone
    EXPECT_EQ(d.text(12, 16, 3), " +0");
    // The running total: 3 from the first turn and 23 from this one.
    EXPECT_EQ(d.text(5, 16, 3), " 26");

    for (std::size_t t = 2; t < kBonusGame.size(); ++t) playScriptedTurn(d, kBonusGame[t]);
    // The sheet has to be checked while the game still waits for its last key.
    ASSERT_FALSE(d.finished());
    for (int c = 1; c <= 13; ++c)
        EXPECT_EQ(d.text(categoryRow(c), 16, 3), number(kBonusPoints[c])) << c;
    EXPECT_EQ(d.text(5, 16, 3), "292");
    // With the upper section full, the bonus takes the place of the running MEDIA figure; row 5
    // keeps the 292 without it and row 20 shows 292 + 35.
    EXPECT_EQ(d.text(12, 16, 3), "+35");
    expectColors(d, 12, 16, 3, Color::brightWhite, Color::blue, true);
    EXPECT_EQ(d.text(20, 16, 3), "327");
    expectColors(d, 20, 16, 3, Color::black, Color::red, true);  // the only player always wins
    // Players count from 1 here too, and by now the total includes the bonus.
    EXPECT_EQ(d.state().partialTotal[1], 327);
    expectLabelColumnEmpty(d);
    EXPECT_EQ(d.text(25, 30, 48), std::string(48, ' '));  // no dice left
    EXPECT_EQ(d.state().turnsPlayed, 13);
    EXPECT_EQ(d.beeps(), 0);
    expectOnlyEnterLeaves(d);
}

TEST(OnePlayerGame, SixtyTwoMissesTheBonus) {
    GameDriver d(wholeGame());
    queueDice(d, kMissedGame);
    d.start();
    enterPlayerNames(d, {"BRUNO"});
    // Measured against three of each face: 24 in sixes is 6 over 18, 10 in fives is 5 under 15,
    // and 1 in ones is 2 under 3. Twos, threes and fours then hit their mark exactly.
    const std::vector<std::string> media = {" +6", " +1", " -1", " -1", " -1", " -1"};
    for (std::size_t t = 0; t < media.size(); ++t) {
        playScriptedTurn(d, kMissedGame[t]);
        EXPECT_EQ(d.text(12, 16, 3), media[t]) << "after turn " << t + 1;
    }
    for (std::size_t t = media.size(); t < kMissedGame.size(); ++t)
        playScriptedTurn(d, kMissedGame[t]);
    EXPECT_EQ(d.text(19, 16, 3), "  0");  // no YATZEE, printed like any score
    expectColors(d, 19, 16, 3, Color::brightWhite, Color::black, false);
    // A full upper section without the bonus shows dashes instead of the last difference.
    EXPECT_EQ(d.text(12, 16, 3), "---");
    expectColors(d, 12, 16, 3, Color::lightGreen, Color::blue, false);
    EXPECT_EQ(d.text(5, 16, 3), "241");
    EXPECT_EQ(d.text(20, 16, 3), "241");
    EXPECT_EQ(d.state().partialTotal[1], 241);
    expectOnlyEnterLeaves(d);
}

TEST(ThreePlayerGame, ATieForTheWinHighlightsBothWinners) {
    GameDriver d(wholeGame());
    // Player 1 has the losing game and players 2 and 3 the same winning one. Starting with player
    // 2, the list runs 2, 3, 1 in each round.
    const std::vector<ScriptedTurn> order = inRotation({kMissedGame, kBonusGame, kBonusGame}, 2);
    // The first turn reaches its dice in all three throws, so that its
    // answers are still on screen when the turn ends.
    d.nextDice({1, 1, 4, 2, 4});
    d.nextDice({1});
    d.nextDice({3});
    // The first turn is left out because its dice were queued by hand just above.
    queueDice(d, {order.begin() + 1, order.end()});
    d.start();
    enterPlayerNames(d, {"ANNA", "BRUNO", "CARLA"});
    EXPECT_EQ(d.text(25, 20, 1), "1");  // the first proposal

    d.type("2\r");  // player 2 takes the first turn
    // Die 3 again, die 5 again, then category 1 typed with a leading zero.
    d.type("3\r5\r01\r");
    // Five dice for the first throw and one for each later one; dice that are kept take nothing
    // from the queue.
    EXPECT_EQ(d.backend().draws(), 5 + 1 + 1);  // all three throws made
    EXPECT_EQ(d.text(6, 27, 3), "  3");
    // The proposal follows the player who has just thrown, which is why a bare Enter is enough for
    // the rest of the game.
    EXPECT_EQ(d.text(25, 20, 1), "3");
    EXPECT_EQ(d.screen().cursorRow, 25);
    for (int row = 23; row <= 25; ++row)
        EXPECT_EQ(d.text(row, 30, 48), std::string(48, ' ')) << row;
    // The answers about the dice are wiped along with the pictures.
    EXPECT_EQ(d.text(23, 20, 5), std::string(5, ' '));
    EXPECT_EQ(d.text(24, 20, 2), "  ");

    // The labels belong to the player whose turn it is: player 2 has used category 1, yet it is
    // offered again here.
    d.type("\r");  // player 3 still has category 1
    EXPECT_EQ(d.text(6, 1, 11), " 1         ");
    d.type("\r1\r");

    // Turns 0 and 1 of the list were typed by hand, so the loop goes on from 2.
    for (std::size_t t = 2; t < order.size(); ++t) playScriptedTurn(d, order[t], "\r");
    ASSERT_FALSE(d.finished());
    EXPECT_EQ(d.text(20, 16, 3), "241");
    expectColors(d, 20, 16, 3, Color::lightGreen, Color::blue, false);
    for (int p : {2, 3}) {
        EXPECT_EQ(d.text(20, cellColumn(p), 3), "327") << p;
        expectColors(d, 20, cellColumn(p), 3, Color::black, Color::red, true);
        EXPECT_EQ(d.text(5, cellColumn(p), 3), "292") << p;
    }
    EXPECT_EQ(d.text(12, 16, 3), "---");
    EXPECT_EQ(d.text(12, 38, 3), "+35");
    EXPECT_EQ(d.beeps(), 0);
    expectOnlyEnterLeaves(d);
}

TEST(SixPlayerGame, FillsTheScreenToColumn78) {
    GameDriver d(wholeGame());
    const std::vector<std::vector<ScriptedTurn>> games = {kBonusGame,  kMissedGame, kBonusGame,
                                                          kMissedGame, kBonusGame,  kMissedGame};
    // All 78 turns are queued at once, with player 1 starting every round.
    queueDice(d, inRotation(games, 1));
    d.start();
    enterPlayerNames(d, {"A", "BB", "CCC", "DDDD", "EEEEE", "FFFFFFFFFF"});

    for (int p = 1; p <= 6; ++p) EXPECT_EQ(d.text(1, 11 * p + 6, 1), std::to_string(p)) << p;
    EXPECT_EQ(d.cell(2, 78).glyph, static_cast<unsigned char>(glyph::topRight));
    // The border between players 5 and 6; the last name field fills columns 68 to 77 up to the
    // edge at 78.
    EXPECT_EQ(d.cell(2, 67).glyph, static_cast<unsigned char>(glyph::teeDown));
    EXPECT_EQ(d.cell(4, 78).glyph, static_cast<unsigned char>(glyph::teeLeft));
    EXPECT_EQ(d.cell(21, 78).glyph, static_cast<unsigned char>(glyph::bottomRight));
    for (int row = 5; row <= 20; ++row)
        EXPECT_EQ(d.cell(row, 78).glyph, static_cast<unsigned char>(glyph::vertical)) << row;
    EXPECT_EQ(d.cell(2, 79).glyph, ' ');
    EXPECT_EQ(d.text(3, 68, 10), "FFFFFFFFFF");
    // Five letters in ten columns are centred, with the odd blank on the left.
    EXPECT_EQ(d.text(3, 57, 10), "   EEEEE  ");

    const std::vector<ScriptedTurn> order = inRotation(games, 1);
    for (const ScriptedTurn& turn : order) playScriptedTurn(d, turn, "\r");
    ASSERT_FALSE(d.finished());
    for (int p = 1; p <= 6; ++p) {
        // Odd-numbered players were given the bonus game, so three of them share the win.
        const bool bonus = p % 2 == 1;
        EXPECT_EQ(d.text(12, cellColumn(p), 3), bonus ? "+35" : "---") << p;
        EXPECT_EQ(d.text(20, cellColumn(p), 3), bonus ? "327" : "241") << p;
        expectColors(d, 20, cellColumn(p), 3, bonus ? Color::black : Color::lightGreen,
                     bonus ? Color::red : Color::blue, bonus);
    }
    EXPECT_EQ(d.text(19, 71, 3), "  0");  // player 6's YATZEE cell
    EXPECT_EQ(d.beeps(), 0);
    expectOnlyEnterLeaves(d);
}

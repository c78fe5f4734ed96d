#include "play/scoring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using namespace poker;
using namespace poker::model;
using namespace poker::console;

namespace {

DiceSet diceOf(std::array<int, 5> faces) {
    DiceSet dice;
    for (int k = 1; k <= 5; ++k) dice[k] = faces[static_cast<std::size_t>(k - 1)];
    return dice;
}

std::string shown(const std::array<int, 5>& faces) {
    std::string text;
    for (int f : faces) text += static_cast<char>('0' + f);
    return text;
}

enum : int { TRIS = 7, POKER, FULL, MINIMA, MASSIMA, DCOPPIA, YATZEE };

struct Case {
    std::array<int, 5> dice;
    int category;
    int points;
};

}  // namespace

TEST(ScoreCategory, EarnsThePointsOfEveryRule) {
    const std::vector<Case> cases = {
        // Five alike: everything but the full house and the runs.
        {{2, 2, 2, 2, 2}, 2, 10},
        {{2, 2, 2, 2, 2}, TRIS, 10},
        {{2, 2, 2, 2, 2}, POKER, 35},
        {{2, 2, 2, 2, 2}, FULL, 0},
        {{2, 2, 2, 2, 2}, MINIMA, 0},
        {{2, 2, 2, 2, 2}, MASSIMA, 0},
        {{2, 2, 2, 2, 2}, DCOPPIA, 10},
        {{2, 2, 2, 2, 2}, YATZEE, 50},
        // A full house whose faces are not side by side.
        {{3, 5, 3, 5, 3}, FULL, 30},
        {{3, 5, 3, 5, 3}, TRIS, 19},
        {{3, 5, 3, 5, 3}, POKER, 0},
        {{3, 5, 3, 5, 3}, YATZEE, 0},
        {{3, 5, 3, 5, 3}, 3, 9},
        {{3, 5, 3, 5, 3}, 5, 10},
        // The pair on the lower face, then the triple on the lower face.
        {{2, 2, 6, 6, 6}, FULL, 30},
        {{2, 2, 2, 6, 6}, FULL, 30},
        // Four alike found from the second die on.
        {{4, 1, 4, 4, 4}, TRIS, 17},
        {{4, 1, 4, 4, 4}, POKER, 35},
        {{4, 1, 4, 4, 4}, FULL, 0},
        // Two pairs are neither three alike nor a full house.
        {{1, 1, 2, 2, 3}, TRIS, 0},
        {{1, 1, 2, 2, 3}, FULL, 0},
        {{1, 1, 2, 2, 3}, DCOPPIA, 9},
        {{1, 1, 2, 2, 3}, 1, 2},
        // Three alike with two odd dice, or five different faces: no full house.
        {{3, 3, 3, 1, 2}, FULL, 0},
        {{1, 2, 3, 4, 6}, FULL, 0},
        // A run of five also counts as a run of four.
        {{6, 2, 5, 3, 4}, MINIMA, 25},
        {{6, 2, 5, 3, 4}, MASSIMA, 40},
        {{1, 2, 3, 4, 6}, MINIMA, 25},
        {{1, 2, 3, 4, 6}, MASSIMA, 0},
        {{1, 2, 3, 5, 6}, MINIMA, 0},
        {{1, 3, 3, 4, 6}, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scoreCategory(c.category, diceOf(c.dice)), c.points)
            << "dice " << shown(c.dice) << " in category " << c.category;
}

TEST(ScoreCategory, NeverDependsOnTheOrderOfTheDice) {
    const std::vector<std::array<int, 5>> throws = {
        {2, 2, 6, 6, 6},  // full house, pair low
        {2, 2, 2, 6, 6},  // full house, triple low
        {1, 2, 3, 4, 6},  // small straight with a gap after it
        {3, 3, 4, 5, 6},  // small straight with a double
        {2, 3, 4, 5, 6},  // large straight
        {5, 5, 5, 5, 5},  // five alike
        {4, 4, 4, 4, 1},  // four alike
    };
    for (std::array<int, 5> faces : throws) {
        std::sort(faces.begin(), faces.end());
        std::array<int, 14> expected{};
        for (int c = 1; c <= 13; ++c) expected[c] = scoreCategory(c, diceOf(faces));
        do {
            for (int c = 1; c <= 13; ++c)
                ASSERT_EQ(scoreCategory(c, diceOf(faces)), expected[c])
                    << "dice " << shown(faces) << " in category " << c;
        } while (std::next_permutation(faces.begin(), faces.end()));
    }
}

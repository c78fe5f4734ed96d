#pragma once
// After the game, how well each player played. Every total splits exactly
// into what the best play expects of a fresh sheet, the luck of the throws,
// and what each decision gave up against the best answer:
//
//     total = expected at the start + the sum of luck - the sum given up.
//
// The expectation at any moment is the points scored so far (the bonus
// counted once categories 1-6 reach its goal) and what the best play expects
// from there. A throw's luck is the expectation after it less the one just
// before; a decision (each dice field's answer, keeping all five included,
// and each category) gives up the value of the best answer less that of the
// one chosen. Worked out from the game's record and the strategy's table
// alone, without a solve: a fraction of a millisecond for a game of six.

#include <array>
#include <vector>

#include "play/turn_record.h"
#include "strategy/solver.h"

namespace poker {

struct Decision {
    int turn = 0;             // the player's own turn, 1-13
    bool isCategory = false;  // the category field's answer, else the dice field's
    strategy::Dice dice{};    // as they lay
    // The dice thrown again (bit d for die d + 1, 0 to keep all) or the category.
    int chosen = 0;
    int best = 0;        // the strategy's answer, in the same terms
    double givenUp = 0;  // 0 for a best answer, ties included
};

struct PlayerReview {
    int total = 0;
    double expectedAtStart = 0;
    double luck = 0;
    double givenUp = 0;
    int decisions = 0;
    int bestDecisions = 0;
    int suggestions = 0;  // decisions whose field opened holding a hint
    int suggestionsFollowed = 0;
    // At the start, then after each of the player's turns; the last is the total.
    std::array<double, kSheetCategories + 1> expectation{};
    // The decisions that gave most up, the costliest first (earlier turns
    // first among equals): up to kCostliest, none that gave nothing up.
    std::vector<Decision> costliest;
};

inline constexpr int kCostliest = 3;

// Players 1 to playerCount, in order. The record must be of a whole game
// played by these rules; the strategy, solved.
std::vector<PlayerReview> reviewGame(const GameRecord& record, int playerCount,
                                     const strategy::Strategy& strategy);

}  // namespace poker

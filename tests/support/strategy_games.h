#pragma once
// Whole games of one sheet played by the strategy, with dice of a fixed
// seed: their mean must come out as the strategy expects.

#include <cmath>
#include <cstdint>
#include <random>

#include "strategy/points.h"
#include "strategy/solver.h"

namespace poker {

struct StrategyGames {
    int games = 0;
    double mean = 0;
    double deviation = 0;  // of one game's total
    double standardError() const { return deviation / std::sqrt(games); }
};

// One die, 1-6, each equally likely, the same on every platform.
inline int seededDie(std::mt19937& dice) {
    for (;;) {
        const auto r = static_cast<std::uint32_t>(dice() >> 29);  // 0-7
        if (r < 6) return static_cast<int>(r) + 1;
    }
}

inline int playOneGame(const strategy::Strategy& strategy, std::mt19937& dice) {
    using namespace strategy;
    Sheet sheet;
    int total = 0;
    for (int turn = 0; turn < kSheetCategories; ++turn) {
        const TurnPlan plan = strategy.turn(sheet);
        Dice faces;
        for (int& face : faces) face = seededDie(dice);
        for (int throwsMade = 1; throwsMade < kMaxThrows; ++throwsMade) {
            const DiceToThrow again = plan.diceToThrowAgain(faces, throwsMade);
            bool any = false;
            for (int die = 0; die < Hands::kDice; ++die) {
                if (!again[die]) continue;
                faces[die] = seededDie(dice);
                any = true;
            }
            if (!any) break;
        }
        const int category = plan.bestCategory(faces);
        FaceCounts counts{};
        for (int face : faces) ++counts[face];
        const int earned = points(category, counts);
        if (category <= kUpperCategories) {
            if (sheet.upperPoints < kUpperGoal && sheet.upperPoints + earned >= kUpperGoal)
                total += kUpperBonus;
            sheet.upperPoints += earned;
        }
        total += earned;
        sheet.used |= categoryBit(category);
    }
    return total;
}

inline StrategyGames playGames(const strategy::Strategy& strategy, int games, std::uint32_t seed) {
    std::mt19937 dice(seed);
    double sum = 0, squares = 0;
    for (int g = 0; g < games; ++g) {
        const double total = playOneGame(strategy, dice);
        sum += total;
        squares += total * total;
    }
    StrategyGames result;
    result.games = games;
    result.mean = sum / games;
    result.deviation = std::sqrt((squares - sum * sum / games) / (games - 1));
    return result;
}

}  // namespace poker

#pragma once
// Whole games of one sheet played by the strategy, with dice of a fixed
// seed: the best play's mean must come out as the strategy expects, and the
// weaker levels' near the means they were chosen for.

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "strategy/points.h"
#include "strategy/solver.h"
#include "strategy/weaker_play.h"

namespace poker {

struct StrategyGames {
    int games = 0;
    double mean = 0;
    double deviation = 0;  // of one game's total
    double standardError() const { return deviation / std::sqrt(games); }
};

// The strategy solved once for all the tests of a program (it is the slow
// part), shared as a game holds it.
inline std::shared_ptr<strategy::Strategy> solvedStrategy() {
    static const auto solved = [] {
        auto s = std::make_shared<strategy::Strategy>();
        s->solve();
        return s;
    }();
    return solved;
}

// One die, 1-6, each equally likely, the same on every platform.
inline int seededDie(std::mt19937& dice) {
    // A 6 or 7 is drawn again; folding them back into the range would favour two faces.
    for (;;) {
        const auto r = static_cast<std::uint32_t>(dice() >> 29);  // 0-7
        if (r < 6) return static_cast<int>(r) + 1;
    }
}

// Uniform in [0, 1), as the game's chance is: 24 bits.
inline double seededChance(std::mt19937& random) {
    return static_cast<double>(random() >> 8) / 16777216.0;
}

// A temperature of 0 plays the best game; any other plays weaker by it,
// its choices drawn from the same sequence as the dice, as in the game.
inline int playOneGame(const strategy::Strategy& strategy, std::mt19937& dice,
                       double temperature = 0) {
    using namespace strategy;
    Sheet sheet;
    int total = 0;
    for (int turn = 0; turn < kSheetCategories; ++turn) {
        const TurnPlan plan = strategy.turn(sheet);
        Dice faces;
        for (int& face : faces) face = seededDie(dice);
        for (int throwsMade = 1; throwsMade < kMaxThrows; ++throwsMade) {
            const DiceToThrow again = temperature > 0
                                          ? weakerDiceToThrowAgain(plan, faces, throwsMade,
                                                                   temperature, seededChance(dice))
                                          : plan.diceToThrowAgain(faces, throwsMade);
            bool any = false;
            for (int die = 0; die < Hands::kDice; ++die) {
                if (!again[die]) continue;
                faces[die] = seededDie(dice);
                any = true;
            }
            if (!any) break;
        }
        const int category = temperature > 0
                                 ? weakerCategory(plan, faces, temperature, seededChance(dice))
                                 : plan.bestCategory(faces);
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

inline StrategyGames gamesOf(const std::vector<int>& totals) {
    double sum = 0, squares = 0;
    for (const double total : totals) {
        sum += total;
        squares += total * total;
    }
    StrategyGames result;
    result.games = static_cast<int>(totals.size());
    result.mean = sum / result.games;
    result.deviation = std::sqrt((squares - sum * sum / result.games) / (result.games - 1));
    return result;
}

// The best play, all games on one sequence of dice.
inline StrategyGames playGames(const strategy::Strategy& strategy, int games, std::uint32_t seed) {
    std::mt19937 dice(seed);
    std::vector<int> totals;
    for (int g = 0; g < games; ++g) totals.push_back(playOneGame(strategy, dice));
    return gamesOf(totals);
}

// Games played by `threads` threads at once: each game on a sequence of its
// own, seeded from the seed and its number, so that the result is the same
// however many threads play them.
inline StrategyGames playGamesAtOnce(const strategy::Strategy& strategy, double temperature,
                                     int games, std::uint32_t seed, int threads) {
    std::vector<int> totals(static_cast<std::size_t>(games));
    std::vector<std::thread> players;
    for (int t = 0; t < threads; ++t)
        players.emplace_back([&, t] {
            for (int g = t; g < games; g += threads) {
                std::seed_seq seeds{seed, static_cast<std::uint32_t>(g)};
                std::mt19937 dice(seeds);
                totals[static_cast<std::size_t>(g)] = playOneGame(strategy, dice, temperature);
            }
        });
    for (std::thread& player : players) player.join();
    return gamesOf(totals);
}

}  // namespace poker

#include "strategy/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "strategy/weaker_play.h"
#include "support/strategy_games.h"

using namespace poker;
using namespace poker::strategy;

namespace {

const Strategy& solved() {
    return *solvedStrategy();
}

constexpr std::uint16_t kAllUsed = (1u << kSheetCategories) - 1;

Sheet freeOnly(std::initializer_list<int> free, int upperPoints) {
    Sheet sheet{kAllUsed, upperPoints};
    for (int c : free) sheet.used = static_cast<std::uint16_t>(sheet.used & ~categoryBit(c));
    return sheet;
}

// The dice field's answer: the numbers (1-5) of the dice thrown again.
std::string thrown(const DiceToThrow& again) {
    std::string dice;
    for (int die = 0; die < Hands::kDice; ++die)
        if (again[die]) dice += static_cast<char>('1' + die);
    return dice;
}

}  // namespace

// Values a reader can work out with pencil and paper.
TEST(Strategy, ValuesStatesThatFollowFromTheDiceAlone) {
    const double p = 91.0 / 216;  // a die shows a six within three throws
    double threeSixes = 0;        // of five dice, three or more become sixes
    for (int k = 3; k <= 5; ++k)
        threeSixes += std::array{1, 5, 10, 10, 5, 1}[k] * std::pow(p, k) * std::pow(1 - p, 5 - k);
    struct Case {
        const char* what;
        Sheet sheet;
        double value;
    };
    const std::vector<Case> cases = {
        // Keep the largest group of alike faces every time: five alike
        // within three throws come 2783176 times in 6^10.
        {"only YATZEE", freeOnly({13}, 63), 50.0 * 2783176 / 60466176},
        // One die: a second throw when below 3.5, a first when below 4.25.
        {"only D.COPPIA", freeOnly({12}, 0), 5 * (11.0 / 6 + 4.0 / 6 * 4.25)},
        // The sixes are kept; three of them win the bonus.
        {"only 6, bonus at three sixes", freeOnly({6}, 45), 30 * p + 35 * threeSixes},
        {"only 6, bonus won", freeOnly({6}, 70), 30 * p},
        {"only 6, bonus out of reach", freeOnly({6}, 10), 30 * p},
        {"the sheet full", freeOnly({}, 40), 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(solved().value(c.sheet), c.value, 1e-9) << c.what;
}

TEST(Strategy, AnswersThrowsThatFollowFromTheDiceAlone) {
    struct Case {
        const char* what;
        Sheet sheet;
        Dice dice;
        int throwsMade;
        std::string thrown;  // dice thrown again
        double expected;     // from here on, with the best play
    };
    const std::vector<Case> cases = {
        // Two dice to match the three threes, with two throws:
        // 1/36 + 10/36 * 1/6 + 25/36 * 1/36 = 121/1296.
        {"three alike for YATZEE", freeOnly({13}, 0), {3, 1, 3, 2, 3}, 1, "24", 50.0 * 121 / 1296},
        {"D.COPPIA, two throws left", freeOnly({12}, 0), {1, 2, 5, 6, 4}, 1, "125", 11 + 3 * 4.25},
        {"D.COPPIA, one throw left", freeOnly({12}, 0), {1, 2, 5, 6, 4}, 2, "12", 15 + 2 * 3.5},
        {"D.COPPIA, all high", freeOnly({12}, 0), {6, 5, 6, 5, 5}, 1, "", 27},
        // Keeping one die and throwing all five give five alike equally
        // often (221 in 17496); of the ties the fewest dice are thrown, and
        // of those the lowest numbers.
        {"no two alike for YATZEE",
         freeOnly({13}, 0),
         {1, 2, 3, 4, 5},
         1,
         "1234",
         50.0 * 221 / 17496},
        {"after the last throw", freeOnly({12}, 0), {1, 1, 1, 1, 1}, 3, "", 5},
    };
    for (const Case& c : cases) {
        const TurnPlan plan = solved().turn(c.sheet);
        EXPECT_EQ(thrown(plan.diceToThrowAgain(c.dice, c.throwsMade)), c.thrown) << c.what;
        EXPECT_NEAR(plan.expected(c.dice, c.throwsMade), c.expected, 1e-9) << c.what;
    }
}

TEST(Strategy, ScoresTheObviousThrowsAsAPlayerWould) {
    struct Case {
        const char* what;
        Dice dice;
        int category;
    };
    const std::vector<Case> cases = {
        {"a large straight", {2, 3, 4, 5, 6}, 11},
        {"a large straight from 1", {5, 1, 3, 2, 4}, 11},
        {"five sixes", {6, 6, 6, 6, 6}, 13},
    };
    const TurnPlan fresh = solved().turn(Sheet{});
    for (const Case& c : cases) {
        // Kept whole at once, and scored where they are worth most.
        EXPECT_EQ(thrown(fresh.diceToThrowAgain(c.dice, 1)), "") << c.what;
        EXPECT_EQ(fresh.bestCategory(c.dice), c.category) << c.what;
    }
    // Nothing but the upper section left and nothing of it thrown: the
    // lowest face costs least.
    EXPECT_EQ(solved().turn(freeOnly({1, 2}, 63)).bestCategory({3, 4, 5, 6, 6}), 1);
}

// The turn the slow way: every throw, every choice of dice by their
// numbers, every way the dice thrown again can fall; against the values
// the strategy finds through its hands of kept dice.
TEST(Strategy, WeighsEachTurnAsTheSlowWayDoes) {
    const auto code = [](Dice dice) {
        std::sort(dice.begin(), dice.end());
        int n = 0;
        for (int face : dice) n = n * 6 + face - 1;
        return n;
    };
    const std::vector<Sheet> sheets = {
        Sheet{},
        Sheet{static_cast<std::uint16_t>(categoryBit(1) | categoryBit(3) | categoryBit(7) |
                                         categoryBit(12)),
              12},
        freeOnly({4, 9, 13}, 51),
    };
    for (const Sheet& sheet : sheets) {
        const TurnPlan plan = solved().turn(sheet);
        std::vector<double> after(7776, 0.0);  // by the code of the dice, sorted
        std::vector<Dice> hands;
        for (int n = 0; n < 7776; ++n) {
            Dice dice;
            for (int die = 4, m = n; die >= 0; --die, m /= 6) dice[die] = m % 6 + 1;
            if (std::is_sorted(dice.begin(), dice.end())) hands.push_back(dice);
        }
        for (const Dice& dice : hands) after[code(dice)] = plan.expected(dice, 3);
        for (int throwsMade = 2; throwsMade >= 1; --throwsMade) {
            std::vector<double> now(7776, 0.0);
            for (const Dice& dice : hands) {
                std::array<double, 32> answers{};
                answers[0] = plan.expected(dice, 3);  // scored as it stands
                for (unsigned r = 1; r < 32; ++r) {
                    std::vector<int> again;
                    for (int die = 0; die < 5; ++die)
                        if (r >> die & 1u) again.push_back(die);
                    const int falls = static_cast<int>(std::pow(6, again.size()));
                    double sum = 0;
                    for (int f = 0; f < falls; ++f) {
                        Dice next = dice;
                        for (int i = 0, m = f; i < static_cast<int>(again.size()); ++i, m /= 6)
                            next[again[i]] = m % 6 + 1;
                        sum += after[code(next)];
                    }
                    answers[r] = sum / falls;
                }
                const double best = *std::max_element(answers.begin(), answers.end());
                now[code(dice)] = best;
                EXPECT_NEAR(plan.expected(dice, throwsMade), best, 1e-9);
                const DiceToThrow chosen = plan.diceToThrowAgain(dice, throwsMade);
                unsigned r = 0;
                for (int die = 0; die < 5; ++die) r |= chosen[die] ? 1u << die : 0u;
                EXPECT_NEAR(answers[r], best, 1e-9);
            }
            after = now;
        }
        double turn = 0;
        for (int n = 0; n < 7776; ++n) {
            Dice dice;
            for (int die = 4, m = n; die >= 0; --die, m /= 6) dice[die] = m % 6 + 1;
            turn += after[code(dice)] / 7776;
        }
        EXPECT_NEAR(solved().value(sheet), turn, 1e-9);
    }
}

TEST(Strategy, PlaysGamesThatTotalWhatItExpects) {
    // A short run: the long one is in the benchmarks.
    const StrategyGames games = playGames(solved(), 2000, 20240611);
    EXPECT_NEAR(games.mean, solved().expectedTotal(), 3 * games.standardError());
}

TEST(WeakerPlay, EachLevelComesNearItsMeanAndBelowTheNextOne) {
    // A short run, within a wide band: the 100,000 games of each are in the
    // benchmarks (bench/levels_bench.cpp).
    constexpr int kGames = 1500;
    const double targets[kWeakerLevels] = {200, 220, 240};
    double below = 0;
    for (int level = 1; level <= kWeakerLevels; ++level) {
        const StrategyGames games =
            playGamesAtOnce(solved(), levelTemperature(level), kGames, 20240611, 4);
        EXPECT_NEAR(games.mean, targets[level - 1], 10) << "level " << level;
        EXPECT_GT(games.mean, below + 10) << "level " << level;
        below = games.mean;
    }
    EXPECT_GT(solved().expectedTotal(), below + 10);
}

TEST(WeakerPlay, PicksInProportionToTheChanceOfEachAnswer) {
    // exp(0) = 1 and exp(-1 / 1) = 0.368 of a sum of 1.368: the first up to
    // 0.731 of the chance, the second from there.
    const std::vector<double> values = {5.0, 4.0};
    EXPECT_EQ(pickByValue(values, 1.0, 0.0), 0);
    EXPECT_EQ(pickByValue(values, 1.0, 0.73), 0);
    EXPECT_EQ(pickByValue(values, 1.0, 0.74), 1);
    EXPECT_EQ(pickByValue(values, 1.0, 0.999999), 1);
    // A T far below the points given up leaves the best alone.
    EXPECT_EQ(pickByValue(values, 0.01, 0.999999), 0);
}

TEST(WeakerPlay, NamesOnlyFreeCategories) {
    // Across the whole range of chance, on a sheet with three categories free.
    const TurnPlan plan = solved().turn(freeOnly({2, 9, 13}, 0));
    const Dice dice = {2, 2, 5, 6, 1};
    for (int i = 0; i < 1000; ++i) {
        const int category = weakerCategory(plan, dice, levelTemperature(1), i / 1000.0);
        EXPECT_TRUE(category == 2 || category == 9 || category == 13) << category;
    }
}

TEST(Strategy, RefusesWhatNoGameReaches) {
    Strategy unsolved;
    EXPECT_THROW((void)unsolved.expectedTotal(), std::logic_error);
    // With only category 6 used, its points are a multiple of 6.
    EXPECT_THROW((void)solved().value(Sheet{categoryBit(6), 7}), std::out_of_range);
    EXPECT_THROW((void)solved().turn(freeOnly({}, 63)), std::out_of_range);
    EXPECT_THROW((void)solved().turn(freeOnly({12}, 0)).categoryValue({1, 1, 1, 1, 1}, 13),
                 std::out_of_range);
}

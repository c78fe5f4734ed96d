/*
 * Turns the values a solved turn plan gives into a random pick: both choosers gather one value per
 * answer, pickByValue returns an index, and each chooser maps it back to its answer.
 */
#include "strategy/weaker_play.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace poker::strategy {

namespace {

// T of levels 1 to 3.
constexpr std::array<double, kWeakerLevels> kTemperatures = {2.12, 1.46, 0.85};

}  // namespace

double levelTemperature(int level) {
    if (level < 1 || level > kWeakerLevels) throw std::out_of_range("no such level");
    return kTemperatures[level - 1];
}

int pickByValue(std::span<const double> values, double temperature, double chance) {
    if (values.empty()) throw std::invalid_argument("nothing to pick from");
    const double best = *std::max_element(values.begin(), values.end());
    std::vector<double> weights(values.size());
    double sum = 0;
    // Measuring from the best keeps exponents at or below zero for a positive temperature, so
    // nothing overflows and the best weighs 1.
    for (std::size_t i = 0; i < values.size(); ++i)
        sum += weights[i] = std::exp(-(best - values[i]) / temperature);
    // Values 10 and 8 at temperature 2 weigh 1 and 0.37; chance 0.8 gives 1.09, which passes the
    // first and picks index 1.
    double below = chance * sum;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (below < weights[i]) return static_cast<int>(i);
        below -= weights[i];
    }
    // Only rounding gets here, and only for a chance next to 1.
    return static_cast<int>(values.size()) - 1;
}

DiceToThrow weakerDiceToThrowAgain(const TurnPlan& plan, const Dice& dice, int throwsMade,
                                   double temperature, double chance) {
    // answerValues would throw here.
    if (throwsMade >= kMaxThrows) return {};
    const auto values = plan.answerValues(dice, throwsMade);
    return diceToThrowOf(static_cast<unsigned>(pickByValue(values, temperature, chance)));
}

int weakerCategory(const TurnPlan& plan, const Dice& dice, double temperature, double chance) {
    std::vector<int> free;
    std::vector<double> values;
    for (int category = 1; category <= kSheetCategories; ++category) {
        if (plan.sheet().used & categoryBit(category)) continue;
        free.push_back(category);
        values.push_back(plan.categoryValue(dice, category));
    }
    // The pick is a position among the free categories, not a category number; a full sheet throws
    // in pickByValue.
    return free[pickByValue(values, temperature, chance)];
}

}  // namespace poker::strategy

#pragma once
// The strategy that gives one player's sheet the highest expected final
// total, bonus included, worked out from the rules by backward induction.
//
// A sheet's future depends only on which categories are used and on the
// points of categories 1-6 so far, capped at the bonus's goal; and of those
// points only where the bonus is still in play: once it is won, or out of
// reach of five dice in every free upper category, all are alike. The table
// holds one expected value for each such state that a game can reach. Inside
// a turn every throw and every choice of dice to keep is weighed through the
// hands of kept dice, so each state costs a few thousand steps.
//
// Ties (answers within 1e-9 of each other) go to the fewest dice thrown
// again, then to the lowest die numbers; between categories, to the lowest.

#include <array>
#include <cstdint>
#include <vector>

#include "strategy/hands.h"

namespace poker::strategy {

// Where a sheet stands between two turns.
struct Sheet {
    std::uint16_t used = 0;  // bit c - 1 is set once category c is scored
    int upperPoints = 0;     // the points scored so far in categories 1-6
};

inline constexpr std::uint16_t categoryBit(int category) {
    return static_cast<std::uint16_t>(1u << (category - 1));
}

// Die 1 to 5 at index 0 to 4, each face 1-6.
using Dice = std::array<int, Hands::kDice>;
// Which dice to throw again: true at the index of each.
using DiceToThrow = std::array<bool, Hands::kDice>;
// The same as a number, one of the dice field's 32 answers: bit d for die
// d + 1, 0 to keep all.
DiceToThrow diceToThrowOf(unsigned answer);
unsigned answerOf(const DiceToThrow& again);

class Strategy;

// One turn of one sheet, weighed once: what every hand of kept dice is
// worth before the second and before the third throw. Asking it for the
// answers of the turn costs next to nothing.
class TurnPlan {
  public:
    // The dice to throw again after throwsMade throws (1 or 2); none at all
    // means the throw is scored as it stands. After three throws, none.
    DiceToThrow diceToThrowAgain(const Dice& dice, int throwsMade) const;
    // The free category the throw is best scored in.
    int bestCategory(const Dice& dice) const;
    // What the sheet is expected to add from here with the best play, after
    // throwsMade throws (1 to 3) that left these dice.
    double expected(const Dice& dice, int throwsMade) const;
    // What scoring the throw in a free category is worth: its points, the
    // bonus if it wins it, and the rest of the game from there.
    double categoryValue(const Dice& dice, int category) const;
    // What an answer to the dice field after throwsMade throws (1 or 2) is
    // worth with the best play after it: none thrown again scores the throw
    // as it stands.
    double answerValue(const Dice& dice, int throwsMade, const DiceToThrow& again) const;
    // The value of each answer to the dice field, by its number.
    std::array<double, 1u << Hands::kDice> answerValues(const Dice& dice, int throwsMade) const;
    // The sheet the turn is played on.
    const Sheet& sheet() const { return sheet_; }

  private:
    friend class Strategy;
    using Values = std::array<double, Hands::kCount>;

    TurnPlan(const Strategy& strategy, const Sheet& sheet, int upperState);

    const Strategy* strategy_;
    Sheet sheet_;
    int upperState_;  // the upper points as the table counts them
    Values beforeSecond_{};
    Values beforeThird_{};
};

class Strategy {
  public:
    static constexpr double kTie = 1e-9;

    Strategy();

    // Works out the next few sets of used categories, the fullest first; true
    // once the whole table is known. One set costs at most a few tenths of a
    // millisecond, so a caller can fill short idle moments with it.
    bool solveSome(int sets);
    void solve() { solveSome(kSets); }
    bool solved() const { return nextSet_ < 0; }

    // The following need the table solved, and a sheet some game reaches.

    // What a fresh sheet is expected to total at the end of the game.
    double expectedTotal() const { return value(Sheet{}); }
    // The points a sheet is expected to add from here to the end, bonus included.
    double value(const Sheet& sheet) const;
    // The turn about to be played on a sheet with a free category.
    TurnPlan turn(const Sheet& sheet) const;

  private:
    friend class TurnPlan;
    static constexpr int kSets = 1 << kSheetCategories;
    static constexpr int kUpperSets = 1 << kUpperCategories;
    static constexpr int kUpperStates = kUpperGoal + 1;

    // Values of several states at once, one lane each, so that the work of
    // the tables they share is done once.
    template <int Lanes, typename T = double>
    using Lane = std::array<T, Lanes>;
    template <int Lanes>
    using HandValues = std::array<Lane<Lanes>, Hands::kCount>;

    // The upper points as the table counts them: those of the goal once the
    // bonus is out of play.
    int upperState(const Sheet& sheet) const;
    double stored(int used, int upperPoints) const;
    // The value of scoring each throw of five dice in its best free category.
    template <int Lanes>
    void scoredValues(int used, const Lane<Lanes, int>& upperPoints, HandValues<Lanes>& out) const;
    double categoryValue(int used, int upperPoints, int hand, int category) const;
    // From the values of the throws of five dice, the values of every hand kept
    // before throwing the rest (expected over the dice thrown).
    template <int Lanes>
    void keptValues(HandValues<Lanes>& values) const;
    // For each hand, the best value of any part of it kept.
    template <int Lanes>
    void bestParts(const HandValues<Lanes>& kept, HandValues<Lanes>& best) const;
    void solveSet(int used);

    Hands hands_;
    // slot_[upper used][points] is the state's place among its set's values,
    // or -1 where no game gets to those points.
    std::array<std::array<std::int8_t, kUpperStates>, kUpperSets> slot_{};
    std::array<std::vector<std::int8_t>, kUpperSets> slotPoints_;
    std::array<int, kSets> start_{};
    std::vector<double> values_;
    int nextSet_ = kSets - 1;
};

}  // namespace poker::strategy

#include "strategy/solver.h"

#include <algorithm>
#include <bitset>
#include <cassert>
#include <limits>
#include <stdexcept>

namespace poker::strategy {

namespace {

constexpr int kAllUsed = (1 << kSheetCategories) - 1;
constexpr int kUpperMask = (1 << kUpperCategories) - 1;

// The answers to the dice field in the order ties are settled: fewer dice
// thrown again first, then the lower die numbers (as a list, die by die).
std::array<unsigned, 1u << Hands::kDice> answersInOrderOfPreference() {
    std::array<unsigned, 1u << Hands::kDice> order{};
    for (unsigned r = 0; r < order.size(); ++r) order[r] = r;
    const auto dieList = [](unsigned r) {
        std::array<int, Hands::kDice> list{};
        list.fill(Hands::kDice);
        int n = 0;
        for (int die = 0; die < Hands::kDice; ++die)
            if (r >> die & 1u) list[n++] = die;
        return list;
    };
    std::sort(order.begin(), order.end(), [&](unsigned a, unsigned b) {
        const std::size_t na = std::bitset<Hands::kDice>(a).count();
        const std::size_t nb = std::bitset<Hands::kDice>(b).count();
        if (na != nb) return na < nb;
        return dieList(a) < dieList(b);
    });
    return order;
}

// The larger of two values, written as the processor's own maximum reads, so
// that the lanes below go through it together.
inline double larger(double a, double b) {
    return a > b ? a : b;
}

}  // namespace

DiceToThrow diceToThrowOf(unsigned answer) {
    DiceToThrow again{};
    for (int die = 0; die < Hands::kDice; ++die) again[die] = (answer >> die & 1u) != 0;
    return again;
}

unsigned answerOf(const DiceToThrow& again) {
    unsigned answer = 0;
    for (int die = 0; die < Hands::kDice; ++die)
        if (again[die]) answer |= 1u << die;
    return answer;
}

Strategy::Strategy() {
    // The capped upper points some game reaches with each set of upper
    // categories used.
    std::array<std::bitset<kUpperStates>, kUpperSets> reachable;
    for (int upper = 0; upper < kUpperSets; ++upper) {
        std::bitset<kUpperStates> points;
        points.set(0);
        for (int face = 1; face <= kUpperCategories; ++face) {
            if (!(upper & categoryBit(face))) continue;
            std::bitset<kUpperStates> more;
            for (int p = 0; p < kUpperStates; ++p)
                if (points[p])
                    for (int n = 0; n <= Hands::kDice; ++n)
                        more.set(std::min(kUpperGoal, p + face * n));
            points = more;
        }
        reachable[upper] = points;
    }

    for (int upper = 0; upper < kUpperSets; ++upper) {
        int freeFaces = 0;
        for (int face = 1; face <= kUpperCategories; ++face)
            if (!(upper & categoryBit(face))) freeFaces += face;
        // Below this even five dice in every free upper category miss the goal.
        const int hopeless = kUpperGoal - Hands::kDice * freeFaces;
        std::vector<std::int8_t>& points = slotPoints_[upper];
        for (int p = 0; p < kUpperStates; ++p) {
            slot_[upper][p] = -1;
            if (!reachable[upper][p]) continue;
            // The bonus out of play, won or lost, is one state: that of the goal.
            const int state = p < hopeless ? kUpperGoal : p;
            auto at = std::find(points.begin(), points.end(), state);
            if (at == points.end())
                at = points.insert(points.end(), static_cast<std::int8_t>(state));
            slot_[upper][p] = static_cast<std::int8_t>(at - points.begin());
        }
        // A state out of play is looked up by the goal's points, also where
        // no game reaches exactly those.
        const auto outOfPlay = std::find(points.begin(), points.end(), kUpperGoal);
        if (outOfPlay != points.end())
            slot_[upper][kUpperGoal] = static_cast<std::int8_t>(outOfPlay - points.begin());
    }

    int size = 0;
    for (int used = 0; used < kSets; ++used) {
        start_[used] = size;
        size += static_cast<int>(slotPoints_[used & kUpperMask].size());
    }
    values_.assign(static_cast<std::size_t>(size), 0.0);
}

bool Strategy::solveSome(int sets) {
    for (; sets > 0 && nextSet_ >= 0; --sets) solveSet(nextSet_--);
    return solved();
}

double Strategy::stored(int used, int upperPoints) const {
    const int slot = slot_[used & kUpperMask][std::min(upperPoints, kUpperGoal)];
    assert(slot >= 0);
    return values_[start_[used] + slot];
}

template <int Lanes>
void Strategy::scoredValues(int used, const Lane<Lanes, int>& upperPoints,
                            HandValues<Lanes>& out) const {
    // What each free category adds besides the throw's points: the rest of
    // the game, and for the upper ones the bonus, by the number of dice counted.
    std::array<std::array<Lane<Lanes>, Hands::kDice + 1>, kUpperCategories + 1> upperAfter{};
    std::array<int, kUpperCategories> upperFree{};
    int upperCount = 0;
    for (int c = 1; c <= kUpperCategories; ++c) {
        if (used & categoryBit(c)) continue;
        upperFree[upperCount++] = c;
        for (int n = 0; n <= Hands::kDice; ++n) {
            const int earned = c * n;
            for (int l = 0; l < Lanes; ++l) {
                const int before = upperPoints[l];
                const int bonus =
                    before < kUpperGoal && before + earned >= kUpperGoal ? kUpperBonus : 0;
                upperAfter[c][n][l] =
                    earned + bonus + stored(used | categoryBit(c), before + earned);
            }
        }
    }
    std::array<Lane<Lanes>, kSheetCategories + 1> lowerAfter{};
    std::array<int, kSheetCategories - kUpperCategories> lowerFree{};
    int lowerCount = 0;
    for (int c = kUpperCategories + 1; c <= kSheetCategories; ++c) {
        if (used & categoryBit(c)) continue;
        lowerFree[lowerCount++] = c;
        for (int l = 0; l < Lanes; ++l)
            lowerAfter[c][l] = stored(used | categoryBit(c), upperPoints[l]);
    }

    for (int hand = Hands::kFirstThrow; hand < Hands::kCount; ++hand) {
        const FaceCounts& counts = hands_.counts(hand);
        Lane<Lanes> best;
        best.fill(-std::numeric_limits<double>::infinity());
        for (int i = 0; i < upperCount; ++i) {
            const Lane<Lanes>& after = upperAfter[upperFree[i]][counts[upperFree[i]]];
            for (int l = 0; l < Lanes; ++l) best[l] = larger(after[l], best[l]);
        }
        for (int i = 0; i < lowerCount; ++i) {
            const int c = lowerFree[i];
            const double earned = hands_.points(hand, c);
            for (int l = 0; l < Lanes; ++l) best[l] = larger(earned + lowerAfter[c][l], best[l]);
        }
        out[hand] = best;
    }
}

template <int Lanes>
void Strategy::keptValues(HandValues<Lanes>& values) const {
    // Throwing the missing dice one at a time gives the same chances as all at
    // once, so a hand is worth the mean of the six hands one die larger.
    for (int hand = Hands::kFirstThrow - 1; hand >= 0; --hand) {
        Lane<Lanes> sum{};
        for (int face = 1; face <= kFaces; ++face) {
            const Lane<Lanes>& oneMore = values[hands_.withDie(hand, face)];
            for (int l = 0; l < Lanes; ++l) sum[l] += oneMore[l];
        }
        for (int l = 0; l < Lanes; ++l) values[hand][l] = sum[l] / kFaces;
    }
}

template <int Lanes>
void Strategy::bestParts(const HandValues<Lanes>& kept, HandValues<Lanes>& best) const {
    // Every part of a hand is the hand itself or a part of it one die
    // smaller. Each hand looks at five of those, some of them twice, so that
    // the loop runs the same way every time.
    best[0] = kept[0];
    for (int hand = 1; hand < Hands::kCount; ++hand) {
        Lane<Lanes> value = kept[hand];
        for (std::int16_t part : hands_.smaller(hand))
            for (int l = 0; l < Lanes; ++l) value[l] = larger(best[part][l], value[l]);
        best[hand] = value;
    }
}

void Strategy::solveSet(int used) {
    const int start = start_[used];
    const std::vector<std::int8_t>& points = slotPoints_[used & kUpperMask];
    const int states = static_cast<int>(points.size());
    if (used == kAllUsed) {
        for (int s = 0; s < states; ++s) values_[start + s] = 0;
        return;
    }
    // The states of one set share every table of the turn, so they go
    // through it side by side, a few at a time.
    constexpr int kLanes = 4;
    HandValues<kLanes> a, b;
    for (int first = 0; first < states; first += kLanes) {
        Lane<kLanes, int> upperPoints;
        for (int l = 0; l < kLanes; ++l) upperPoints[l] = points[std::min(first + l, states - 1)];
        // Backwards through the turn, in two tables taking turns: the throws
        // scored, the hands kept before the third throw, the best keep of
        // each second throw, the hands kept before the second throw, the best
        // keep of each first throw.
        scoredValues<kLanes>(used, upperPoints, a);
        keptValues<kLanes>(a);
        bestParts<kLanes>(a, b);
        keptValues<kLanes>(b);
        bestParts<kLanes>(b, a);
        Lane<kLanes> expected{};
        for (int hand = Hands::kFirstThrow; hand < Hands::kCount; ++hand)
            for (int l = 0; l < kLanes; ++l) expected[l] += hands_.chance(hand) * a[hand][l];
        for (int l = 0; l < kLanes && first + l < states; ++l)
            values_[start + first + l] = expected[l];
    }
}

int Strategy::upperState(const Sheet& sheet) const {
    if (!solved()) throw std::logic_error("the strategy is asked before it is solved");
    if (sheet.used > kAllUsed || sheet.upperPoints < 0)
        throw std::out_of_range("no game reaches this sheet");
    const int upper = sheet.used & kUpperMask;
    const int slot = slot_[upper][std::min(sheet.upperPoints, kUpperGoal)];
    if (slot < 0) throw std::out_of_range("no game reaches this sheet");
    return slotPoints_[upper][slot];
}

double Strategy::value(const Sheet& sheet) const {
    return stored(sheet.used, upperState(sheet));
}

double Strategy::categoryValue(int used, int upperPoints, int hand, int category) const {
    const int earned = hands_.points(hand, category);
    int bonus = 0;
    int upperAfter = upperPoints;
    if (category <= kUpperCategories) {
        bonus = upperPoints < kUpperGoal && upperPoints + earned >= kUpperGoal ? kUpperBonus : 0;
        upperAfter += earned;
    }
    return earned + bonus + stored(used | categoryBit(category), upperAfter);
}

TurnPlan Strategy::turn(const Sheet& sheet) const {
    const int upper = upperState(sheet);
    if (sheet.used == kAllUsed) throw std::out_of_range("the sheet has no free category");
    return TurnPlan(*this, sheet, upper);
}

TurnPlan::TurnPlan(const Strategy& strategy, const Sheet& sheet, int upperState)
    : strategy_(&strategy), sheet_(sheet), upperState_(upperState) {
    // The same steps as the solve, kept along the way.
    Strategy::HandValues<1> third, second;
    strategy.scoredValues<1>(sheet.used, {upperState}, third);
    strategy.keptValues<1>(third);
    strategy.bestParts<1>(third, second);
    strategy.keptValues<1>(second);
    for (int hand = 0; hand < Hands::kCount; ++hand) {
        beforeThird_[hand] = third[hand][0];
        // Keeping all five ends the throwing at once: the throw is scored.
        // (The solve may count it as a pause before the third throw, which
        // changes no best value, but here it is an answer of its own.)
        beforeSecond_[hand] = hand < Hands::kFirstThrow ? second[hand][0] : third[hand][0];
    }
}

double TurnPlan::categoryValue(const Dice& dice, int category) const {
    if (category < 1 || category > kSheetCategories || (sheet_.used & categoryBit(category)))
        throw std::out_of_range("the category is not free");
    return strategy_->categoryValue(sheet_.used, upperState_, strategy_->hands_.handOf(dice),
                                    category);
}

int TurnPlan::bestCategory(const Dice& dice) const {
    std::array<double, kSheetCategories + 1> values{};
    double best = -std::numeric_limits<double>::infinity();
    for (int c = 1; c <= kSheetCategories; ++c) {
        if (sheet_.used & categoryBit(c)) continue;
        values[c] = categoryValue(dice, c);
        best = std::max(best, values[c]);
    }
    for (int c = 1; c <= kSheetCategories; ++c)
        if (!(sheet_.used & categoryBit(c)) && values[c] >= best - Strategy::kTie) return c;
    throw std::logic_error("a turn without a free category");
}

double TurnPlan::answerValue(const Dice& dice, int throwsMade, const DiceToThrow& again) const {
    if (throwsMade < 1 || throwsMade >= kMaxThrows)
        throw std::out_of_range("no dice are thrown again after this throw");
    const Values& kept = throwsMade == 1 ? beforeSecond_ : beforeThird_;
    int hand = 0;
    for (int die = 0; die < Hands::kDice; ++die)
        if (!again[die]) hand = strategy_->hands_.withDie(hand, dice[die]);
    return kept[hand];
}

std::array<double, 1u << Hands::kDice> TurnPlan::answerValues(const Dice& dice,
                                                              int throwsMade) const {
    std::array<double, 1u << Hands::kDice> values{};
    for (unsigned r = 0; r < values.size(); ++r)
        values[r] = answerValue(dice, throwsMade, diceToThrowOf(r));
    return values;
}

DiceToThrow TurnPlan::diceToThrowAgain(const Dice& dice, int throwsMade) const {
    if (throwsMade >= kMaxThrows) return {};
    const auto values = answerValues(dice, throwsMade);
    const double best = *std::max_element(values.begin(), values.end());
    static const auto order = answersInOrderOfPreference();
    for (unsigned r : order)
        if (values[r] >= best - Strategy::kTie) return diceToThrowOf(r);
    return {};
}

double TurnPlan::expected(const Dice& dice, int throwsMade) const {
    if (throwsMade >= kMaxThrows) return categoryValue(dice, bestCategory(dice));
    const auto values = answerValues(dice, throwsMade);
    return *std::max_element(values.begin(), values.end());
}

}  // namespace poker::strategy

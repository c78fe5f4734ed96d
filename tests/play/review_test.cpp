/*
 * Checks the review of a recorded game against a second, brute-force calculation. Scripted players
 * produce game records from seeded dice; reviewGame and slowFigures then work on the same record
 * and must agree on luck, losses and the expectation after every turn. Both start from the solved
 * strategy's values of whole sheets, so the comparison covers what happens inside a turn and not
 * those values themselves. A last test fixes the wording of single decisions.
 */
#include "play/review.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "play/review_screen.h"
#include "strategy/points.h"
#include "support/strategy_games.h"

using namespace poker;
using namespace poker::strategy;

namespace {

// The pointer is not tested, so a solved strategy must be available. Callers keep using the
// reference, so the strategy must also outlive this call.
const Strategy& solved() {
    return *solvedStrategy();
}

// Reads the dice as a five-digit number in base 6, from 0 for five ones to 7775 for five sixes; 1
// 1 1 2 3 gives 8. The order of the dice matters.
int code(const Dice& dice) {
    int n = 0;
    for (int face : dice) n = n * 6 + face - 1;
    return n;
}

// Sorts its own copy, so that throws differing only in order share one code.
int sortedCode(Dice dice) {
    std::sort(dice.begin(), dice.end());
    return code(dice);
}

// A turn the slow way, from nothing but the table's values of whole sheets
// and the points of a throw: every way the dice thrown again can fall.
class SlowTurn {
  public:
    // Works out once, for every possible throw, the best score on this sheet. The object is good
    // for this sheet only, which must still have a free category, or every entry stays at -1.
    explicit SlowTurn(const Sheet& sheet) : sheet_(sheet) {
        for (int n = 0; n < 7776; ++n) {
            Dice dice;
            // The reverse of code(), filling from the last die: 8 gives a 3, then a 2, then three
            // ones.
            for (int die = 4, m = n; die >= 0; --die, m /= 6) dice[die] = m % 6 + 1;
            double best = -1;
            for (int c = 1; c <= kSheetCategories; ++c)
                if (!(sheet.used & categoryBit(c))) best = std::max(best, scored(dice, c));
            scoredBest_[n] = best;
        }
        // No real value is negative, so -1 marks a throw not yet worked out.
        second_.fill(-1);
    }

    // Points, the bonus if it wins it, and the rest of the game.
    double scored(const Dice& dice, int category) const {
        FaceCounts counts{};
        for (int face : dice) ++counts[face];
        const int earned = points(category, counts);
        Sheet after = sheet_;
        after.used |= categoryBit(category);
        int bonus = 0;
        if (category <= kUpperCategories) {
            after.upperPoints += earned;
            // Taking the difference gives the bonus to the turn that reaches it and to none after
            // it.
            bonus = upperBonus(after.upperPoints) - upperBonus(sheet_.upperPoints);
        }
        return earned + bonus + solved().value(after);
    }
    // With the best play from here, after throwsMade throws left the dice.
    double best(const Dice& dice, int throwsMade) {
        // With no throws left, only the choice of category remains.
        if (throwsMade == kMaxThrows) return scoredBest_[code(dice)];
        double value = -1;
        // Every set of dice to throw again; mask 0 keeps them all and scores at once.
        for (int mask = 0; mask < 32; ++mask)
            value = std::max(value, answer(dice, throwsMade, mask));
        return value;
    }
    // The average over all equally likely falls of the chosen dice. Bit 0 of the mask stands for
    // die 1.
    double answer(const Dice& dice, int throwsMade, int mask) {
        if (mask == 0) return scoredBest_[code(dice)];
        std::vector<int> again;
        for (int die = 0; die < 5; ++die)
            if (mask >> die & 1) again.push_back(die);
        const int falls = static_cast<int>(std::pow(6, again.size()));
        double sum = 0;
        // The base 6 digits of f are the new faces. With two dice there are 36 falls, and f = 7
        // gives 2 and 2.
        for (int f = 0; f < falls; ++f) {
            Dice next = dice;
            for (int i = 0, m = f; i < static_cast<int>(again.size()); ++i, m /= 6)
                next[again[i]] = m % 6 + 1;
            // After the second throw there is still a choice to make; after the third there is
            // only the score to take.
            sum += throwsMade == 1 ? second(next) : scoredBest_[code(next)];
        }
        return sum / falls;
    }

  private:
    double second(const Dice& dice) {
        // The reference stays valid during the call below, since the array never moves and working
        // out a second throw only reads scoredBest_. Remembering the value by sorted dice leaves
        // at most 252 throws to work out instead of 7776.
        double& value = second_[sortedCode(dice)];
        if (value < 0) value = best(dice, 2);
        return value;
    }

    Sheet sheet_;
    std::array<double, 7776> scoredBest_{};
    std::array<double, 7776> second_{};
};

struct SlowFigures {
    double luck = 0, givenUp = 0;
    int decisions = 0, best = 0;
    std::vector<double> losses;  // what each decision gave up, in order
    std::vector<double> expectation;
};

// The figures of one player's turns, worked out the slow way.
SlowFigures slowFigures(const GameRecord& record, int player) {
    SlowFigures figures;
    Sheet sheet;
    int points = 0;
    figures.expectation.push_back(solved().value(sheet));
    const auto decided = [&](double bestValue, double chosen) {
        const double lost = bestValue - chosen;
        ++figures.decisions;
        // Equal choices can differ by rounding in the last digits, so a loss this small counts as
        // the best decision and is listed as 0.
        if (lost < 1e-9) ++figures.best;
        figures.givenUp += lost;
        figures.losses.push_back(lost < 1e-9 ? 0 : lost);
        return chosen;
    };
    for (const TurnRecord& turn : record) {
        if (turn.player != player) continue;
        // Built anew for each turn, because the last one changed the sheet.
        SlowTurn slow(sheet);
        double before = solved().value(sheet);
        Dice dice{};
        for (int t = 1; t <= turn.throwsMade; ++t) {
            std::copy(turn.dice[t - 1].begin(), turn.dice[t - 1].end(), dice.begin());
            const double after = slow.best(dice, t);
            // What this throw is worth under best play, less what was expected before it fell.
            figures.luck += after - before;
            if (t == kMaxThrows) break;
            // A turn ended early means the player chose to keep everything, and that is a decision
            // too. A turn of one throw thus has two decisions and a turn of three throws has
            // three, each counting the category.
            const int chosen = t < turn.throwsMade ? turn.thrownAgain[t - 1] : 0;
            // The next throw is measured from the choice really made; otherwise a loss would be
            // counted a second time as bad luck.
            before = decided(after, slow.answer(dice, t, chosen));
        }
        decided(slow.best(dice, kMaxThrows), slow.scored(dice, turn.category));
        FaceCounts counts{};
        for (int face : dice) ++counts[face];
        const int earned = strategy::points(turn.category, counts);
        if (turn.category <= kUpperCategories) {
            points += upperBonus(sheet.upperPoints + earned) - upperBonus(sheet.upperPoints);
            sheet.upperPoints += earned;
        }
        points += earned;
        sheet.used |= categoryBit(turn.category);
        // Points already made plus the value of what is left, so there is one entry before the
        // first turn and one after each.
        figures.expectation.push_back(points + solved().value(sheet));
    }
    return figures;
}

// How a scripted player answers: after throw t, the dice to throw again
// (bits of die numbers); once the throws end, the category.
struct Answers {
    std::function<int(int turn, int throwsMade, const Dice&, const TurnPlan&)> dice;
    std::function<int(int turn, const Dice&, const TurnPlan&, const Sheet&)> category;
};

// Die 1 becomes bit 0, so throwing only die 4 again gives 0b01000.
int maskOf(const DiceToThrow& again) {
    int mask = 0;
    for (int die = 0; die < 5; ++die) mask |= again[die] ? 1 << die : 0;
    return mask;
}

// A whole game of one player with dice of a fixed seed; the first throw may
// be given. Returns the total the player's sheet adds up to.
int scriptGame(GameRecord& record, int player, std::uint32_t seed, const Answers& answers,
               std::vector<int> firstThrow = {}) {
    // The same seed and answers always give the same game. A given first throw draws nothing from
    // the generator, so the dice after it come from the start of the sequence.
    std::mt19937 random(seed);
    Sheet sheet;
    int total = 0;
    for (int turn = 1; turn <= kSheetCategories; ++turn) {
        const TurnPlan plan = solved().turn(sheet);
        TurnRecord r;
        r.player = static_cast<std::uint8_t>(player);
        Dice dice;
        for (int die = 0; die < 5; ++die)
            dice[die] = turn == 1 && !firstThrow.empty() ? firstThrow[die] : seededDie(random);
        // Ends at the third throw or when the answer keeps all dice. thrownAgain is written only
        // after the first and second throws, so unused places keep their initial value.
        for (int t = 1;; ++t) {
            std::copy(dice.begin(), dice.end(), r.dice[t - 1].begin());
            r.throwsMade = static_cast<std::uint8_t>(t);
            if (t == kMaxThrows) break;
            const int mask = answers.dice(turn, t, dice, plan);
            r.thrownAgain[t - 1] = static_cast<std::uint8_t>(mask);
            if (mask == 0) break;
            for (int die = 0; die < 5; ++die)
                if (mask >> die & 1) dice[die] = seededDie(random);
        }
        const int category = answers.category(turn, dice, plan, sheet);
        r.category = static_cast<std::uint8_t>(category);
        record.push_back(r);
        FaceCounts counts{};
        for (int face : dice) ++counts[face];
        const int earned = points(category, counts);
        if (category <= kUpperCategories) {
            total += upperBonus(sheet.upperPoints + earned) - upperBonus(sheet.upperPoints);
            sheet.upperPoints += earned;
        }
        total += earned;
        sheet.used |= categoryBit(category);
    }
    return total;
}

// The sheet must have a free category, as the loop has no other end.
int lowestFree(const Sheet& sheet) {
    int c = 1;
    while (sheet.used & categoryBit(c)) ++c;
    return c;
}

// Best answers on one turn in three; keeping the first throw and the lowest
// free category on the next; throwing all five again after the second throw
// on the third. The first turn's first throw, 2 3 4 5 5, throws die 5 again
// where the strategy throws die 4: a tie, as good as the best.
const Answers kMixed = {
    [](int turn, int t, const Dice& dice, const TurnPlan& plan) {
        // Comes before the rule for turns of this kind, because the tie has to be chosen on
        // purpose.
        if (turn == 1 && t == 1) return 0b10000;
        if (turn % 3 == 2) return 0;
        // Throws away whatever the second throw brought, which gives the review something to find.
        if (turn % 3 == 0 && t == 2) return 0b11111;
        return maskOf(plan.diceToThrowAgain(dice, t));
    },
    [](int turn, const Dice& dice, const TurnPlan& plan, const Sheet& sheet) {
        return turn % 3 == 2 ? lowestFree(sheet) : plan.bestCategory(dice);
    },
};

const Answers kBest = {
    [](int, int t, const Dice& dice, const TurnPlan& plan) {
        return maskOf(plan.diceToThrowAgain(dice, t));
    },
    [](int, const Dice& dice, const TurnPlan& plan, const Sheet&) {
        return plan.bestCategory(dice);
    },
};

// What the screen shows, one decimal each, adds up within 0.15.
void expectShownFiguresAddUp(const PlayerReview& review) {
    // Each of the three rounded figures is off by at most 0.05, which is where the 0.15 comes
    // from.
    const double shown = std::round(review.expectedAtStart * 10) / 10 +
                         std::round(review.luck * 10) / 10 - std::round(review.givenUp * 10) / 10;
    EXPECT_NEAR(shown, review.total, 0.15);
}

}  // namespace

TEST(Review, SplitsOnePlayersTotalIntoExpectationLuckAndLossesAsTheSlowWayDoes) {
    GameRecord record;
    const int total = scriptGame(record, 1, 20240611, kMixed, {2, 3, 4, 5, 5});
    const TurnPlan fresh = solved().turn(Sheet{});
    // The tie below proves something only if the strategy itself picks the other 5; this stops the
    // test if it does not.
    ASSERT_EQ(maskOf(fresh.diceToThrowAgain({2, 3, 4, 5, 5}, 1)), 0b01000)
        << "the strategy throws die 4, so die 5 is the tie";

    const std::vector<PlayerReview> reviews = reviewGame(record, 1, solved());
    ASSERT_EQ(reviews.size(), 1u);
    const PlayerReview& review = reviews[0];
    const SlowFigures slow = slowFigures(record, 1);

    EXPECT_EQ(review.total, total);
    // The value of an empty sheet before any dice fall, so neither the seed nor the answers affect
    // it.
    EXPECT_NEAR(review.expectedAtStart, 258.5963720, 1e-6);
    EXPECT_NEAR(review.luck, slow.luck, 1e-9);
    EXPECT_NEAR(review.givenUp, slow.givenUp, 1e-9);
    EXPECT_EQ(review.decisions, slow.decisions);
    EXPECT_EQ(review.bestDecisions, slow.best);
    // Without enough real losses the agreement on them would prove little.
    EXPECT_GT(slow.decisions - slow.best, 5) << "the script gives something up";
    EXPECT_EQ(slow.losses[0], 0) << "the tie counts as best";
    for (int turn = 0; turn <= kSheetCategories; ++turn)
        EXPECT_NEAR(review.expectation[turn], slow.expectation[turn], 1e-9) << turn;
    EXPECT_NEAR(review.expectation.back(), total, 1e-9);

    // The three costliest, costliest first.
    std::vector<double> losses = slow.losses;
    std::sort(losses.begin(), losses.end(), std::greater<>());
    ASSERT_EQ(review.costliest.size(), 3u);
    // Only the amounts are compared, so two decisions with equal losses may come in either order.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(review.costliest[k].givenUp, losses[k], 1e-9);

    EXPECT_NEAR(review.total, review.expectedAtStart + review.luck - review.givenUp, 1e-9);
    expectShownFiguresAddUp(review);
    EXPECT_EQ(review.suggestions, 0);
}

// Three sheets in one game: each player's figures are those of the same
// turns played alone, and each total adds up; the best play gives nothing up.
TEST(Review, SplitsEachOfSeveralPlayersTotalsOnItsOwnSheet) {
    GameRecord alone[3];
    int totals[3];
    const Answers* answers[3] = {&kMixed, &kBest, &kMixed};
    for (int p = 0; p < 3; ++p)
        totals[p] = scriptGame(alone[p], 1, 7 + static_cast<std::uint32_t>(p), *answers[p]);
    // Played round by round, player 2 once out of turn.
    GameRecord game;
    for (int turn = 0; turn < kSheetCategories; ++turn) {
        // In the fifth round players 1 and 2 change places, so turns must be sorted by the player
        // recorded in them and not by their position.
        const int order[3] = {turn == 4 ? 1 : 0, turn == 4 ? 0 : 1, 2};
        for (int p : order) {
            TurnRecord r = alone[p][static_cast<std::size_t>(turn)];
            r.player = static_cast<std::uint8_t>(p + 1);
            game.push_back(r);
        }
    }
    const std::vector<PlayerReview> reviews = reviewGame(game, 3, solved());
    ASSERT_EQ(reviews.size(), 3u);
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        const PlayerReview& review = reviews[static_cast<std::size_t>(p)];
        const PlayerReview own = reviewGame(alone[p], 1, solved())[0];
        EXPECT_EQ(review.total, totals[p]);
        // Compared exactly: the same turns on the same sheet, in the same order, must go through
        // the same arithmetic.
        EXPECT_EQ(review.luck, own.luck);
        EXPECT_EQ(review.givenUp, own.givenUp);
        EXPECT_EQ(review.bestDecisions, own.bestDecisions);
        EXPECT_EQ(review.expectation, own.expectation);
        EXPECT_NEAR(review.total, review.expectedAtStart + review.luck - review.givenUp, 1e-9);
        expectShownFiguresAddUp(review);
    }
    // Exactly zero, not merely small, for a player who takes every answer from the plan.
    EXPECT_EQ(reviews[1].givenUp, 0);
    EXPECT_EQ(reviews[1].bestDecisions, reviews[1].decisions);
    // Decisions that cost nothing are not listed, even when there are fewer than three others.
    EXPECT_TRUE(reviews[1].costliest.empty());
}

TEST(Review, TellsADecisionInAPlayersWords) {
    struct Case {
        Decision decision;
        const char* text;
    };
    // The flag after the turn tells how the next two numbers are read: false makes them masks of
    // dice, so 0b10011 is dice 1 2 5 and 0 means all kept; true makes them category numbers.
    // Losses are rounded to one decimal, 0.96 to 1.0 and 0.04 to 0.0 with the minus sign still
    // shown. Category 1 appears as a bare number, 7, 9 and 12 with their labels.
    const Case cases[] = {
        {{7, false, {3, 3, 5, 6, 6}, 0b10011, 0b00100, 4.2111},
         "Turno 7: 3 3 5 6 6, rilanciati 1 2 5; meglio rilanciare 3: -4.2"},
        {{1, false, {2, 3, 4, 5, 1}, 0, 0b10000, 0.96},
         "Turno 1: 2 3 4 5 1, tenuti tutti; meglio rilanciare 5: -1.0"},
        {{13, false, {6, 6, 6, 6, 5}, 0b11111, 0, 12.34},
         "Turno 13: 6 6 6 6 5, rilanciati 1 2 3 4 5; meglio tenerli tutti: -12.3"},
        {{9, true, {2, 2, 5, 5, 5}, 12, 9, 13.0},
         "Turno 9: 2 2 5 5 5, scelto 12 D.COPPIA; meglio 9 FULL: -13.0"},
        {{4, true, {1, 1, 1, 4, 6}, 7, 1, 0.04},
         "Turno 4: 1 1 1 4 6, scelto 7 TRIS; meglio 1: -0.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(decisionText(c.decision), c.text);
}

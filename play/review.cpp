/*
 * Replays a finished game from its record and sets each answer beside the strategy's. reviewGame
 * keeps a Standing and a PlayerReview per player; reviewTurn takes the plan for the sheet as it
 * stood, books luck and losses throw by throw, and only then lets score change that sheet. A
 * player's turns must therefore come in the order played, as each is judged on the sheet the
 * earlier ones left. Losing decisions gather in Standing until the whole record is read.
 */
#include "play/review.h"

#include <algorithm>

#include "strategy/points.h"

namespace poker {

namespace {

using strategy::DiceToThrow;
using strategy::kMaxThrows;
using strategy::Strategy;
using strategy::TurnPlan;

strategy::Dice diceOf(const std::array<std::uint8_t, kDice>& faces) {
    strategy::Dice dice{};
    std::copy(faces.begin(), faces.end(), dice.begin());
    return dice;
}

// One player's sheet as the game goes on.
struct Standing {
    strategy::Sheet sheet;
    int points = 0;  // the bonus included once it is won
    int turns = 0;
    // Only those that gave something up, in the order made; the stable sort at the end relies on
    // that order.
    std::vector<Decision> decisions;
};

void score(Standing& standing, int category, const strategy::Dice& dice) {
    strategy::FaceCounts counts{};
    for (int face : dice) ++counts[face];
    const int earned = strategy::points(category, counts);
    if (category <= strategy::kUpperCategories) {
        const int before = standing.sheet.upperPoints;
        standing.sheet.upperPoints += earned;
        // The bonus is booked as a difference, so it enters in the turn that reaches the goal and
        // not again later, when both calls give the same.
        standing.points +=
            strategy::upperBonus(standing.sheet.upperPoints) - strategy::upperBonus(before);
    }
    standing.points += earned;
    standing.sheet.used |= strategy::categoryBit(category);
}

// One turn of one player: its luck and decisions into the review.
void reviewTurn(const TurnRecord& turn, const Strategy& strategy, Standing& standing,
                PlayerReview& review) {
    const TurnPlan plan = strategy.turn(standing.sheet);
    const int turnNumber = ++standing.turns;
    const auto decided = [&](Decision decision, double bestValue, double chosenValue,
                             std::int8_t suggested) {
        // Answers within the strategy's tie of the best are as good as it.
        decision.givenUp = std::max(0.0, bestValue - chosenValue);
        // Set to exactly 0, so the tests against zero below agree on what counts as a best answer.
        if (decision.givenUp <= Strategy::kTie) decision.givenUp = 0;
        ++review.decisions;
        if (decision.givenUp == 0) ++review.bestDecisions;
        if (suggested != TurnRecord::kNoSuggestion) {
            ++review.suggestions;
            if (suggested == decision.chosen) ++review.suggestionsFollowed;
        }
        review.givenUp += decision.givenUp;
        if (decision.givenUp > 0) standing.decisions.push_back(decision);
        // The next throw's luck is measured from the answer chosen, not the best one, or the loss
        // would count twice. With 210 for the best, 207 for the chosen and 212 after the throw, 3
        // is given up and luck is 5.
        return chosenValue;
    };

    // What the sheet is expected to add from here, the points so far aside.
    double before = strategy.value(standing.sheet);
    strategy::Dice dice{};
    // A turn of two throws judges the recorded answer at t = 1 and keeping all at t = 2; one of
    // three stops at the third. Either way two dice decisions precede the category.
    for (int t = 1; t <= turn.throwsMade; ++t) {
        dice = diceOf(turn.dice[t - 1]);
        const double after = plan.expected(dice, t);
        review.luck += after - before;
        if (t == kMaxThrows) break;
        // The dice field's answer that stood; after the last throw made,
        // below the third, it kept all five.
        const int chosen = t < turn.throwsMade ? turn.thrownAgain[t - 1] : 0;
        const DiceToThrow best = plan.diceToThrowAgain(dice, t);
        before = decided(
            Decision{.turn = turnNumber,
                     .dice = dice,
                     .chosen = chosen,
                     .best = static_cast<int>(strategy::answerOf(best))},
            plan.answerValue(dice, t, best),
            plan.answerValue(dice, t, strategy::diceToThrowOf(static_cast<unsigned>(chosen))),
            turn.suggested[t - 1]);
    }
    const int best = plan.bestCategory(dice);
    // The returned value is dropped, since no throw follows. The last suggestion slot is the
    // category's; dice answers use those before it.
    decided(Decision{.turn = turnNumber,
                     .isCategory = true,
                     .dice = dice,
                     .chosen = turn.category,
                     .best = best},
            plan.categoryValue(dice, best), plan.categoryValue(dice, turn.category),
            turn.suggested[kMaxThrows - 1]);

    score(standing, turn.category, dice);
    // Needs the sheet and points as score has just left them; slot 0 keeps the value from before
    // the first turn.
    review.expectation[turnNumber] = standing.points + strategy.value(standing.sheet);
}

}  // namespace

std::vector<PlayerReview> reviewGame(const GameRecord& record, int playerCount,
                                     const Strategy& strategy) {
    std::vector<PlayerReview> reviews(static_cast<std::size_t>(playerCount));
    std::vector<Standing> standings(static_cast<std::size_t>(playerCount));
    for (PlayerReview& review : reviews) {
        review.expectedAtStart = strategy.expectedTotal();
        review.expectation.fill(review.expectedAtStart);
    }
    for (const TurnRecord& turn : record) {
        const auto p = static_cast<std::size_t>(turn.player - 1);
        reviewTurn(turn, strategy, standings[p], reviews[p]);
    }
    for (std::size_t p = 0; p < reviews.size(); ++p) {
        PlayerReview& review = reviews[p];
        std::vector<Decision>& decisions = standings[p].decisions;
        review.total = standings[p].points;
        // Stable: among equal losses the earlier decision comes first.
        std::stable_sort(
            decisions.begin(), decisions.end(),
            [](const Decision& a, const Decision& b) { return a.givenUp > b.givenUp; });
        // The minimum keeps resize from padding a shorter list with empty decisions: two losses
        // stay two.
        decisions.resize(std::min<std::size_t>(decisions.size(), kCostliest));
        review.costliest = std::move(decisions);
    }
    return reviews;
}

}  // namespace poker

// What the review after a game costs: the time to work out the figures of a
// whole game of six from its record and the solved table, and the size of
// that record. The game is played by the strategy with one answer in five
// chosen at random instead, so that every kind of decision comes up.

#include <benchmark/benchmark.h>

#include <random>

#include "play/review.h"
#include "support/strategy_games.h"

namespace {

using namespace poker;
using namespace poker::strategy;

// Six sheets, round by round, with dice of a fixed seed.
GameRecord playedGame(const Strategy& strategy, int players, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<Sheet> sheets(static_cast<std::size_t>(players));
    GameRecord record;
    for (int round = 0; round < kSheetCategories; ++round)
        for (int p = 1; p <= players; ++p) {
            Sheet& sheet = sheets[static_cast<std::size_t>(p - 1)];
            const TurnPlan plan = strategy.turn(sheet);
            TurnRecord turn;
            turn.player = static_cast<std::uint8_t>(p);
            const auto wayward = [&] { return random() % 5 == 0; };
            Dice dice;
            for (int& face : dice) face = seededDie(random);
            for (int t = 1;; ++t) {
                std::copy(dice.begin(), dice.end(), turn.dice[t - 1].begin());
                turn.throwsMade = static_cast<std::uint8_t>(t);
                if (t == kMaxThrows) break;
                int mask = 0;
                const DiceToThrow best = plan.diceToThrowAgain(dice, t);
                for (int die = 0; die < Hands::kDice; ++die) mask |= best[die] ? 1 << die : 0;
                if (wayward()) mask = static_cast<int>(random() % 32);
                turn.thrownAgain[t - 1] = static_cast<std::uint8_t>(mask);
                if (mask == 0) break;
                for (int die = 0; die < Hands::kDice; ++die)
                    if (mask >> die & 1) dice[die] = seededDie(random);
            }
            int category = plan.bestCategory(dice);
            if (wayward())
                for (int c = 1; c <= kSheetCategories; ++c)
                    if (!(sheet.used & categoryBit(c)) && random() % 2 == 0) category = c;
            turn.category = static_cast<std::uint8_t>(category);
            record.push_back(turn);
            FaceCounts counts{};
            for (int face : dice) ++counts[face];
            if (category <= kUpperCategories) sheet.upperPoints += points(category, counts);
            sheet.used |= categoryBit(category);
        }
    return record;
}

void reviewOfAGame(benchmark::State& state) {
    Strategy strategy;
    strategy.solve();
    const int players = static_cast<int>(state.range(0));
    const GameRecord record = playedGame(strategy, players, 20240611);
    double luck = 0;
    for (auto _ : state) {
        const std::vector<PlayerReview> reviews = reviewGame(record, players, strategy);
        luck = reviews.front().luck;
        benchmark::DoNotOptimize(luck);
    }
    state.counters["players"] = players;
    state.counters["record_bytes"] = static_cast<double>(record.size() * sizeof(TurnRecord));
}

}  // namespace

BENCHMARK(reviewOfAGame)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

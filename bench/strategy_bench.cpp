// What the optimal strategy costs to work out, and whether its games total
// what it expects: the CPU time of the whole solve on one core, the memory
// it adds at its peak, and 100,000 games of one sheet with a fixed seed.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

#include "game/strategy/solver.h"
#include "support/strategy_games.h"

namespace {

using poker::strategy::Strategy;

void solve(benchmark::State& state) {
    double expected = 0;
    for (auto _ : state) {
        Strategy strategy;
        strategy.solve();
        expected = strategy.expectedTotal();
        benchmark::DoNotOptimize(expected);
    }
    state.counters["expected_total"] = expected;
}

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// In a process of its own, so that nothing before it has raised the peak:
// the peak after the solve less the peak before it.
void solvePeakMemory(benchmark::State& state) {
    long added = 0;
    for (auto _ : state) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const pid_t child = fork();
        if (child == 0) {
            const long before = peakKilobytes();
            Strategy strategy;
            strategy.solve();
            benchmark::DoNotOptimize(strategy.expectedTotal());
            const long kilobytes = peakKilobytes() - before;
            (void)!write(pipeEnds[1], &kilobytes, sizeof kilobytes);
            _exit(0);
        }
        close(pipeEnds[1]);
        if (read(pipeEnds[0], &added, sizeof added) != sizeof added) added = -1;
        close(pipeEnds[0]);
        waitpid(child, nullptr, 0);
    }
    state.counters["added_peak_kB"] = static_cast<double>(added);
}

void simulatedGames(benchmark::State& state) {
    Strategy strategy;
    strategy.solve();
    const int games = static_cast<int>(state.range(0));
    StrategyGames played;
    for (auto _ : state) played = playGames(strategy, games, 20240611);
    state.counters["games"] = games;
    state.counters["mean"] = played.mean;
    state.counters["deviation"] = played.deviation;
    state.counters["standard_error"] = played.standardError();
    state.counters["expected_total"] = strategy.expectedTotal();
    // Within two standard errors, as it should be.
    state.counters["errors_off"] =
        std::abs(played.mean - strategy.expectedTotal()) / played.standardError();
}

}  // namespace

BENCHMARK(solve)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(solvePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(simulatedGames)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1);

// What the optimal strategy costs to work out, and whether its games total
// what it expects: the CPU time of the whole solve on one core, the memory
// it adds at its peak, and 100,000 games of one sheet with a fixed seed.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "strategy/solver.h"
#include "support/strategy_games.h"

namespace {

using namespace poker;
using strategy::Strategy;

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

// The peak of the resident memory so far, in kilobytes.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

constexpr const char* kPeakOfSolve = "--peak-of-solve";

// Run in a fresh process of its own (this program started again), so that
// no memory an earlier solve freed is there to be taken again: the peak
// after the solve less the peak before it.
int reportPeakOfSolve() {
    const long before = peakKilobytes();
    Strategy strategy;
    strategy.solve();
    benchmark::DoNotOptimize(strategy.expectedTotal());
    std::printf("%ld\n", peakKilobytes() - before);
    return 0;
}

void solvePeakMemory(benchmark::State& state) {
    long added = -1;
    for (auto _ : state) {
        const std::string self = std::filesystem::read_symlink("/proc/self/exe");
        FILE* child = popen((self + " " + kPeakOfSolve).c_str(), "r");
        if (child == nullptr || std::fscanf(child, "%ld", &added) != 1) {
            state.SkipWithError("the solve's own process did not report");
            return;
        }
        pclose(child);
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

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], kPeakOfSolve) == 0) return reportPeakOfSolve();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

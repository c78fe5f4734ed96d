// The computer's levels by simulation: 100,000 games of one sheet for each
// level, with a fixed seed, their mean, spread and time, beside the best
// play's. With --calibrate it finds instead, for each level, the T whose
// games come to the level's mean (200, 220, 240), which is how the T of
// strategy/weaker_play.cpp were chosen.
//
//     levels_bench [--calibrate] [--games N] [--threads N]

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "strategy/solver.h"
#include "strategy/weaker_play.h"
#include "support/strategy_games.h"

namespace {

using namespace poker;

constexpr std::uint32_t kSeed = 20240611;
constexpr double kTargets[strategy::kWeakerLevels] = {200, 220, 240};

struct Settings {
    bool calibrate = false;
    int games = 100000;
    int threads = static_cast<int>(std::thread::hardware_concurrency());
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void report(const char* name, double temperature, const StrategyGames& games, double seconds) {
    std::printf("%-10s T %6.3f  mean %7.2f  spread %6.2f  standard error %5.2f  %6.2f s\n", name,
                temperature, games.mean, games.deviation, games.standardError(), seconds);
}

// The mean falls as T grows: halve the interval of log T until the mean is
// within a twentieth of a point of the target.
double temperatureFor(const strategy::Strategy& strategy, double target, const Settings& settings) {
    double low = std::log(0.1), high = std::log(100.0);
    double middle = 0;
    for (int step = 0; step < 40; ++step) {
        middle = (low + high) / 2;
        const double mean =
            playGamesAtOnce(strategy, std::exp(middle), settings.games, kSeed, settings.threads)
                .mean;
        if (std::abs(mean - target) < 0.05) break;
        (mean > target ? low : high) = middle;
    }
    return std::exp(middle);
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--calibrate") == 0) {
            settings.calibrate = true;
        } else if (std::strcmp(argv[i], "--games") == 0 && i + 1 < argc) {
            settings.games = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc) {
            settings.threads = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: levels_bench [--calibrate] [--games N] [--threads N]\n");
            return 2;
        }
    }
    if (settings.games < 2 || settings.threads < 1) return 2;

    strategy::Strategy strategy;
    strategy.solve();
    std::printf("%d games of each, seed %u, %d threads\n", settings.games, kSeed, settings.threads);

    auto start = std::chrono::steady_clock::now();
    const StrategyGames best =
        playGamesAtOnce(strategy, 0, settings.games, kSeed, settings.threads);
    report("COMPUTER", 0, best, secondsSince(start));
    for (int level = strategy::kWeakerLevels; level >= 1; --level) {
        char name[16];
        std::snprintf(name, sizeof name, "COMPUTER%d", level);
        start = std::chrono::steady_clock::now();
        const double temperature = settings.calibrate
                                       ? temperatureFor(strategy, kTargets[level - 1], settings)
                                       : strategy::levelTemperature(level);
        const StrategyGames games =
            playGamesAtOnce(strategy, temperature, settings.games, kSeed, settings.threads);
        report(name, temperature, games, secondsSince(start));
    }
    return 0;
}

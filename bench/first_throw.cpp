// From the Enter on the last name to the first throw, with and without the
// options that need the optimal strategy: the real game on a pseudo-terminal,
// read by an emulator, its opening passed as fast as keys pass it, so that
// the strategy has the least time to be worked out in the waits. The runs of
// each kind take turns, so that the load of a shared machine falls on all
// alike. Also the peak resident memory of each kind of run. Run by hand
// (./bench.sh), never part of pass or fail.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "pty_session.h"
#include "support/temporary_directory.h"

using namespace poker;

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kEnvironment = {"TERM=xterm-256color", "LC_ALL=C.UTF-8",
                                               "PATH=/usr/bin:/bin"};

double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(at, 1, values.size()) - 1];
}

struct Run {
    double toFirstThrow = 0;  // seconds
    long peakKilobytes = 0;
};

// One run: the opening passed by keys, one player, the name typed, and the
// time from its Enter until the first die of the first throw is drawn.
Run once(const fs::path& program, const std::vector<std::string>& arguments) {
    TemporaryDirectory directory("poker-bench");
    Session game(program, arguments, kEnvironment, directory.path());
    const auto asks = [](const Emulator& e) {
        return e.anyRowContains(U"SCHIAPPE (1) o CAMPIONI (2) ?");
    };
    // Each arrow ends one of the opening's pauses; the question passes over them.
    for (int tries = 0; !game.waitUntil(asks, 0.05); ++tries) {
        if (tries > 400) throw std::runtime_error("the credits never came");
        game.type("\x1b[A");
    }
    game.type("1\r");
    game.secondsUntil([](const Emulator& e) { return e.rowContains(12, U"Vuoi vedere"); });
    game.type("x1\r");
    game.secondsUntil([](const Emulator& e) {
        return e.rowContains(7, U"GIOCATORE n. 1") && e.cursorRow() == 7 &&
               e.cursorColumn() == 20 && e.cursorVisible();
    });
    game.type("ECO");
    game.secondsUntil([](const Emulator& e) { return e.rowContains(7, U"ECO"); });
    Run run;
    // The first die drawn: every face has a pip in one of its three rows.
    run.toFirstThrow = game.secondsToShow("\r", [](const Emulator& e) {
        for (int row = 23; row <= 25; ++row)
            if (e.text(row, 32, 5).find(U'A') != std::u32string::npos) return true;
        return false;
    });
    game.secondsUntil([](const Emulator& e) { return e.cursorRow() == 23 && e.cursorVisible(); });
    game.type("\x1b[F");  // End
    run.peakKilobytes = game.peakKilobytes();
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    const fs::path program = fs::read_symlink("/proc/self/exe").parent_path() / "poker";
    const std::vector<std::vector<std::string>> kinds = {
        {}, {"--computer"}, {"--hints"}, {"--computer", "--hints"}};
    std::map<std::size_t, std::vector<Run>> runs;
    try {
        for (int round = 0; round < rounds; ++round)
            for (std::size_t k = 0; k < kinds.size(); ++k)
                runs[k].push_back(once(program, kinds[k]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "first_throw: %s\n", e.what());
        return 1;
    }
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        std::string name = "poker";
        for (const std::string& a : kinds[k]) name += " " + a;
        std::vector<double> times, peaks;
        for (const Run& run : runs[k]) {
            times.push_back(run.toFirstThrow);
            peaks.push_back(static_cast<double>(run.peakKilobytes));
        }
        std::printf(
            "%-28s last name's Enter to the first throw, %d runs: median %.1f ms, slowest %.1f "
            "ms; peak resident memory, median %.0f kB\n",
            name.c_str(), rounds, quantile(times, 0.5) * 1e3, quantile(times, 1.0) * 1e3,
            quantile(peaks, 0.5));
    }
    return 0;
}

// A flood of keys typed from the opening on, then SIGTERM at the game's first
// field, which refuses every one of those keys with a beep: how long the real
// program takes to end, and the most memory it held, against the same run
// without the flood. The goals: ended within half a second, however many keys
// wait, and within a few megabytes. Run by hand (./bench.sh), never part of
// pass or fail.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/key_flood.h"
#include "support/program_run.h"
#include "support/temporary_directory.h"

using namespace poker;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kFloodBytes = 10 << 20;
constexpr int kRuns = 5;

struct Run {
    double seconds = 0;      // from SIGTERM to the end
    long peakKilobytes = 0;  // the most the program held
    std::size_t typed = 0;   // of the flood, by then
};

bool asks(const Emulator& e) {
    return e.anyRowContains(U"Quanti giocatori?");
}

// One run, with a flood of `bytes` (none: 0) after the credits' answer.
Run once(const fs::path& binary, std::size_t bytes) {
    TemporaryDirectory directory("poker-bench-flood");
    Pty pty(25, 80);
    const pid_t pid = startOnPty(pty, binary, {}, directory.path());
    if (!pty.waitUntil([](const Emulator& e) { return e.at(12, 30).character != U' '; }))
        throw std::runtime_error("the opening never came");
    pty.type("1\r");
    std::optional<KeyFlood> flood;
    if (bytes > 0)
        flood.emplace(pty, bytes);
    else
        pty.type("x");  // what the flood's first key does: start a game
    // The opening's pauses end on keys: the flood's, else arrows.
    const auto patience = Clock::now() + std::chrono::seconds(120);
    while (!pty.waitUntil(asks, std::chrono::milliseconds(200))) {
        if (Clock::now() > patience) throw std::runtime_error("the game never asked");
        if (!flood || flood->finished()) pty.type("\x1b[A");
    }
    const auto sent = Clock::now();
    kill(pid, SIGTERM);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (Clock::now() - sent > std::chrono::seconds(120)) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            throw std::runtime_error("SIGTERM did not end it");
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    Run run{std::chrono::duration<double>(Clock::now() - sent).count(), usage.ru_maxrss,
            flood ? flood->typed() : 0};
    if (flood) flood->stop();
    return run;
}

void report(const char* what, std::vector<Run> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    long peak = 0;
    std::size_t typed = 0;
    for (const Run& run : runs) {
        peak = std::max(peak, run.peakKilobytes);
        typed = std::max(typed, run.typed);
    }
    std::printf(
        "SIGTERM at a field %s, %zu runs: median %.1f ms, longest %.1f ms; peak memory %ld kB; "
        "%zu kB typed\n",
        what, runs.size(), runs[runs.size() / 2].seconds * 1e3, runs.back().seconds * 1e3, peak,
        typed / 1024);
}

}  // namespace

int main() {
    const fs::path binary = fs::read_symlink("/proc/self/exe").parent_path() / "poker";
    try {
        std::vector<Run> quiet, flooded;
        for (int i = 0; i < kRuns; ++i) {
            quiet.push_back(once(binary, 0));
            flooded.push_back(once(binary, kFloodBytes));
        }
        report("without a flood", quiet);
        report("under a flood of 10 MB", flooded);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "flood_signal: %s\n", e.what());
        return 1;
    }
    return 0;
}

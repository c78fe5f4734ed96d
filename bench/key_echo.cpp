// From a key typed in a field to its echo on the screen: the real game on a
// pseudo-terminal, read by an emulator, against a C program in raw mode that
// writes back every byte it reads (bench/raw_echo.c). The two take the same
// keys in turn, a letter and then Left back onto it, so that the load of a
// shared machine falls on both alike; and the benchmark and both programs
// run on one processor, so that each echo costs the same switches from
// process to process and what differs is the work each program does. Run by
// hand (./bench.sh), never part of pass or fail.

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
constexpr const char* kLeft = "\x1b[D";

double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(std::ceil(q * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(at, 1, values.size()) - 1];
}

// From the opening to the first player's name field, where every printable
// key is echoed.
void toTheNameField(Session& game) {
    const auto asks = [](const Emulator& e) {
        return e.anyRowContains(U"SCHIAPPE (1) o CAMPIONI (2) ?");
    };
    // Each arrow ends one of the opening's pauses; the question passes over them.
    for (int tries = 0; !game.waitUntil(asks, 0.15); ++tries) {
        if (tries > 200) throw std::runtime_error("the credits never came");
        game.type("\x1b[A");
    }
    game.type("1\r");
    game.secondsUntil([](const Emulator& e) { return e.rowContains(12, U"Vuoi vedere"); });
    game.type("x");  // any key but 1 and End starts a game
    game.secondsUntil([](const Emulator& e) { return e.rowContains(4, U"Quanti giocatori"); });
    game.type("1\r");
    game.secondsUntil([](const Emulator& e) {
        return e.rowContains(7, U"GIOCATORE n. 1") && e.cursorRow() == 7 &&
               e.cursorColumn() == 20 && e.cursorVisible();
    });
}

// On from the name field to the first turn's dice field, under the whole
// score sheet and the dice.
void toTheDiceField(Session& game) {
    game.type("ECO\r");
    game.secondsUntil([](const Emulator& e) {
        return e.cursorRow() == 23 && e.cursorColumn() == 20 && e.cursorVisible() &&
               e.rowContains(3, U"ECO");
    });
}

// Types a letter where the cursor is and waits for it, then Left and waits
// for the cursor to be back on it: the two times.
void echoOnce(Session& session, char letter, std::vector<double>& times) {
    const int row = session.emulator().cursorRow();
    const int column = session.emulator().cursorColumn();
    times.push_back(session.secondsToShow(std::string(1, letter), [=](const Emulator& e) {
        return e.at(row, column).character == static_cast<char32_t>(letter) &&
               e.cursorRow() == row && e.cursorColumn() == column + 1;
    }));
    times.push_back(session.secondsToShow(kLeft, [=](const Emulator& e) {
        return e.cursorRow() == row && e.cursorColumn() == column;
    }));
}

// `rounds` keys of `letters` and as many Left, to the game and to the raw
// echo in turn; prints the medians, the 99th percentiles and their ratios.
void measure(Session& game, Session& echo, int rounds, const char* where,
             const std::string& letters) {
    std::vector<double> ours, least;
    std::vector<double> warmUp;
    for (int i = 0; i < 50; ++i) {
        echoOnce(game, letters[0], warmUp);
        echoOnce(echo, letters[0], warmUp);
    }
    for (int i = 0; i < rounds; ++i) {
        const char letter = letters[static_cast<std::size_t>(i) % letters.size()];
        // Each goes first in every other round.
        if (i % 2 == 0) {
            echoOnce(game, letter, ours);
            echoOnce(echo, letter, least);
        } else {
            echoOnce(echo, letter, least);
            echoOnce(game, letter, ours);
        }
    }
    const double medianOurs = quantile(ours, 0.5), medianLeast = quantile(least, 0.5);
    const double p99Ours = quantile(ours, 0.99), p99Least = quantile(least, 0.99);
    std::printf(
        "key to echo in %s, %zu keys: median game %.0f us, raw C echo %.0f us, ratio %.2f; "
        "99th percentile game %.0f us, raw C echo %.0f us, ratio %.2f\n",
        where, ours.size(), medianOurs * 1e6, medianLeast * 1e6, medianOurs / medianLeast,
        p99Ours * 1e6, p99Least * 1e6, p99Ours / p99Least);
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;
    const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
    // The programs started below inherit the processor.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(std::max(sched_getcpu(), 0), &one);
    sched_setaffinity(0, sizeof one, &one);
    try {
        TemporaryDirectory directory("poker-bench");
        Session game(here / "poker", {}, kEnvironment, directory.path());
        Session echo(here / "raw_echo", {}, kEnvironment, directory.path());
        toTheNameField(game);
        while (!echo.inRawMode()) echo.waitUntil([](const Emulator&) { return false; }, 0.01);

        measure(game, echo, rounds, "the name field (start screen)", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        toTheDiceField(game);
        measure(game, echo, rounds, "the dice field (score sheet)", "12345");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "key_echo: %s\n", e.what());
        return 1;
    }
    return 0;
}

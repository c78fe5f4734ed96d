// The game as a player starts it, on a pseudo-terminal read by an emulator:
// how long from exec to the first whole frame the player sees, against a
// minimal C program that enters the same modes and writes one red frame;
// and the peak memory over a whole game, against ncurses replaying the same
// game's screens. Run by hand (./bench.sh), never part of pass or fail.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pty_session.h"
#include "replay_screen.h"
#include "scripted_game.h"
#include "support/emulator.h"
#include "support/temporary_directory.h"

using namespace poker;
using namespace poker::model;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// The whole 25x80 in red on the alternate screen, the cursor hidden.
bool showsRedFrame(const Emulator& e) {
    if (!e.altScreen() || e.cursorVisible()) return false;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            const Emulator::Color bg = e.seenAt(r, c).background;
            if (bg.red < 0x80 || bg.green > 0x40 || bg.blue > 0x40) return false;
        }
    }
    return true;
}

fs::path here() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

const std::vector<std::string> kEnvironment = {"TERM=xterm-256color", "LC_ALL=C.UTF-8",
                                               "PATH=/usr/bin:/bin"};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each run of the game is paired with a run of the minimal program right
// after it, and the ratio taken pair by pair: on a shared machine the load
// changes from second to second, far less from one run to the next.
void startUp(const fs::path& poker, const fs::path& minimal, int runs) {
    std::vector<double> ours, least, ratios;
    for (int i = 0; i < runs; ++i) {
        double pair[2] = {};
        for (bool game : {true, false}) {
            TemporaryDirectory directory("poker-bench");
            Session session(game ? poker : minimal, {}, kEnvironment, directory.path());
            pair[game ? 0 : 1] = session.secondsUntil(showsRedFrame);
        }
        ours.push_back(pair[0]);
        least.push_back(pair[1]);
        ratios.push_back(pair[0] / pair[1]);
    }
    std::printf(
        "exec to the first whole frame (median of %d pairs): game %.2f ms, minimal C %.2f ms, "
        "ratio %.2f\n",
        runs, median(ours) * 1000, median(least) * 1000, median(ratios));
}

// Resident memory of a process by what is mapped, file or kind, from its
// smaps and smaps_rollup in `where` (its /proc directory, or copies).
void whereTheMemoryIs(const fs::path& where, const char* when) {
    std::ifstream rollup(where / "smaps_rollup");
    std::string line;
    std::printf("  smaps_rollup %s:", when);
    while (std::getline(rollup, line)) {
        std::istringstream fields(line);
        std::string name;
        long kb = 0;
        fields >> name >> kb;
        if (name == "Rss:" || name == "Pss:" || name == "Anonymous:" || name == "Shared_Clean:" ||
            name == "Private_Clean:" || name == "Private_Dirty:")
            std::printf(" %s %ld", name.c_str(), kb);
    }
    std::printf(" (kB)\n");

    std::ifstream smaps(where / "smaps");
    std::map<std::string, long> byMapping;
    std::string current;
    while (std::getline(smaps, line)) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first.find('-') != std::string::npos && first.back() != ':') {
            std::string perms, offset, device, inode, path;
            fields >> perms >> offset >> device >> inode;
            std::getline(fields, path);
            path.erase(0, path.find_first_not_of(' '));
            current = path.empty() ? "[anonymous]" : fs::path(path).filename().string();
        } else if (first == "Rss:") {
            long kb = 0;
            fields >> kb;
            byMapping[current] += kb;
        }
    }
    std::vector<std::pair<long, std::string>> sorted;
    for (const auto& [name, kb] : byMapping)
        if (kb > 0) sorted.emplace_back(kb, name);
    std::sort(sorted.rbegin(), sorted.rend());
    std::printf("  resident by mapping (kB):");
    for (const auto& [kb, name] : sorted) std::printf(" %s %ld,", name.c_str(), kb);
    std::printf("\n");
}

// The whole game played on the real program, keys typed as a player types
// them once the opening's prompt shows; its peak resident set in kB.
long gamePeak(const fs::path& poker, const RecordedGame& game, const fs::path& directory,
              const std::vector<std::string>& environment) {
    Session session(poker, {}, environment, directory);
    session.secondsUntil([](const Emulator& e) { return e.rowContains(17, U"premere"); });
    const std::string proc = "/proc/" + std::to_string(session.pid());
    whereTheMemoryIs(proc, "at the opening's prompt");
    session.type(game.keysAfterOpening);
    // Back on the start screen after the game and its ranking.
    session.secondsUntil(
        [](const Emulator& e) {
            return e.rowContains(1, U"G I O C O") && e.rowContains(12, U"Vuoi vedere");
        },
        120);
    whereTheMemoryIs(proc, "back on the start screen after the game");
    session.type("\x1b[F");  // End leaves from the start screen
    return session.peakKilobytes();
}

void memory(const fs::path& poker, const fs::path& replay) {
    const RecordedGame game = playScriptedGame();
    TemporaryDirectory directory("poker-bench");

    // As it runs: the tune loads the sound library, which reads its
    // configuration, whether or not there is a sound card to play on.
    std::printf("the game as it runs, the sound library loaded by the tune:\n");
    const long withSound = gamePeak(poker, game, directory.path(), kEnvironment);
    // As on a machine without the sound library: only what the screens cost,
    // like for like with the replay.
    std::vector<std::string> silent = kEnvironment;
    silent.push_back(std::string("LD_PRELOAD=") + WITHOUT_SOUND);
    std::printf("the game without the sound library:\n");
    const long withoutSound = gamePeak(poker, game, directory.path(), silent);

    const fs::path screens = directory.path() / "screens";
    {
        std::FILE* file = std::fopen(screens.c_str(), "wb");
        const auto put = [file](char kind, const Screen& s) {
            const replay_screen r = toReplay(s);
            std::fputc(kind, file);
            std::fwrite(&r, sizeof r, 1, file);
        };
        for (const Screen& s : game.waits) put('S', s);
        put('L', game.last);
        std::fclose(file);
    }
    long theirs = 0;
    {
        const fs::path report = directory.path() / "replay";
        fs::create_directory(report);
        std::printf("the ncurses replay:\n");
        Session session(replay, {screens.string(), report.string()}, kEnvironment,
                        directory.path());
        theirs = session.peakKilobytes();
        whereTheMemoryIs(report, "at its last screen");
    }
    const auto ratio = [theirs](long ours) {
        return static_cast<double>(ours) / static_cast<double>(theirs);
    };
    std::printf(
        "peak resident memory over the whole game: ncurses replay %ld kB; game without the "
        "sound library %ld kB, ratio %.2f; with it %ld kB, ratio %.2f\n",
        theirs, withoutSound, ratio(withoutSound), withSound, ratio(withSound));
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 41;
    const fs::path dir = here();
    try {
        startUp(dir / "poker", dir / "minimal_frame", runs);
        memory(dir / "poker", dir / "ncurses_replay_run");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "start_and_memory: %s\n", e.what());
        return 1;
    }
    return 0;
}

// The real program's last words on terminals that keep the last frame: one
// that ignores the alternate screen (GNU screen by default, tmux with
// `alternate-screen off`) and vt100, which has none. The message stands on a
// line of its own from column 1, under the frame it ended on, which stays on
// the screen.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/game_on_pty.h"
#include "support/program_run.h"
#include "support/reachable_place.h"

using namespace poker;
namespace fs = std::filesystem;

namespace {

struct OneScreen {
    const char* what;
    std::vector<std::string> environment;
    bool alternateScreen;  // the emulator's: false, it ignores the switch
};
const OneScreen kOneScreens[] = {
    {"an emulator that ignores the alternate screen", {}, false},
    {"vt100, which has none", {"TERM=vt100"}, true},
};

constexpr const char kAccess[] = "Errore di accesso al percorso di ricerca del file";
const std::u32string kTitle = U" C  L  A  S  S  I  F  I  C  A ";

// A run of the program as the unprivileged user (root writes what it likes),
// from a directory of its own, on a 25x80 terminal.
class RunAsNobody {
  public:
    RunAsNobody(const OneScreen& terminal, const std::function<void(const fs::path&)>& prepare)
        : pty_(25, 80, true, terminal.alternateScreen) {
        prepare(directory_);
        ProgramOptions options;
        options.user = kNobody;
        options.environment = terminal.environment;
        pid_ = startOnPty(pty_, program_.string(), {}, directory_, options);
    }
    ~RunAsNobody() {
        if (waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Pty& pty() { return pty_; }
    pid_t pid() const { return pid_; }
    const fs::path& directory() const { return directory_; }

    bool toTheCredits() {
        const auto asks = [](const Emulator& e) { return e.anyRowContains(U"CAMPIONI (2) ?"); };
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!pty_.waitUntil(asks, std::chrono::milliseconds(150)))
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            else
                pty_.type("\x1b[A");  // ends a pause of the opening, passed over by the question
        return true;
    }
    bool stillRuns() const { return waitpid(pid_, nullptr, WNOHANG) == 0; }

  private:
    ReachablePlace place_{"poker-messages"};
    fs::path program_ = place_.copy(pokerBinary());
    fs::path directory_ = place_.openDirectory("run");
    Pty pty_;
    pid_t pid_ = -1;
};

// The row that holds `line` alone from column 1, with the cursor at the
// start of the row after it; 0 when there is none.
int rowOfItsOwn(const Emulator& e, const std::u32string& line) {
    for (int row = 1; row <= e.rows(); ++row) {
        const std::u32string text = e.row(row);
        if (text.substr(0, line.size()) == line &&
            text.find_first_not_of(U' ', line.size()) == std::u32string::npos &&
            e.cursorRow() == row + 1 && e.cursorColumn() == 1)
            return row;
    }
    return 0;
}

std::u32string wide(const std::string& ascii) {
    return {ascii.begin(), ascii.end()};
}

}  // namespace

TEST(Messages, ADirectoryInTheFilesPlaceEndsTheRunOnALineOfItsOwnUnderTheCredits) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    for (const OneScreen& terminal : kOneScreens) {
        SCOPED_TRACE(terminal.what);
        RunAsNobody run(terminal,
                        [](const fs::path& d) { fs::create_directory(d / "SCHIAPPE.YAT"); });
        ASSERT_TRUE(run.toTheCredits());
        run.pty().type("1\r");
        const int status = waitForEnd(run.pid());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        // 80 columns exactly: no line of its own left empty after it.
        const std::u32string message = wide(kAccess) + U": SCHIAPPE.YAT (è una cartella)";
        int row = 0;
        EXPECT_TRUE(run.pty().waitUntil(
            [&](const Emulator& e) { return (row = rowOfItsOwn(e, message)) != 0; }));
        const Emulator& e = run.pty().emulator();
        EXPECT_TRUE(e.rowContains(13, U"SCHIAPPE (1) o CAMPIONI (2) ?"));
        EXPECT_TRUE(e.rowContains(14, U"? 1")) << "the answer typed, shown before the end";
        EXPECT_GT(row, 14);
        EXPECT_TRUE(fs::is_directory(run.directory() / "SCHIAPPE.YAT"));
    }
}

TEST(Messages, AFailingSaveAfterAGameShowsTheTableAndWhyUntilEnterThenEndsUnderIt) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    const std::string table =
        "ANNA       90BEPPE      70CARLA      60DINO       55ELENA      50"
        "FRANCO     45GIULIA     40ITALO      35LUCA       30MARIA      25";
    for (const OneScreen& terminal : kOneScreens) {
        SCOPED_TRACE(terminal.what);
        RunAsNobody run(terminal, [&](const fs::path& d) {
            writeBytes(d / "SCHIAPPE.YAT", table);
            fs::permissions(d / "SCHIAPPE.YAT",
                            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        });
        ASSERT_TRUE(run.toTheCredits());
        run.pty().type(oneGameKeys('1', "ZENO"));
        ASSERT_TRUE(run.pty().waitUntil(showsEndOfGame));
        const int total = finalTotal(run.pty().emulator());
        run.pty().type("\r");

        // The table with the game's total merged, and why it is not kept.
        const std::u32string failure = wide(kAccess) + U": SCHIAPPE.YAT PREMERE ◄─┘";
        ASSERT_TRUE(run.pty().waitUntil([&](const Emulator& e) {
            return e.text(1, 25, 30) == kTitle && e.text(25, 1, 76) == failure + U" ";
        }));
        bool entered = false;
        for (int rank = 1; rank <= 10; ++rank)
            entered = entered || shownRecord(run.pty().emulator(), rank).starts_with("ZENO");
        EXPECT_EQ(entered, total > 25) << "a total of " << total;
        run.pty().type("x\x1b[A ");  // passed over
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(run.stillRuns()) << "it waits for Enter";

        run.pty().type("\r");
        const int status = waitForEnd(run.pid());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        int row = 0;
        EXPECT_TRUE(run.pty().waitUntil([&](const Emulator& e) {
            return (row = rowOfItsOwn(e, wide(kAccess) + U": SCHIAPPE.YAT (sola lettura)")) != 0;
        }));
        const Emulator& e = run.pty().emulator();
        EXPECT_TRUE(e.rowContains(1, kTitle)) << "the table was not scrolled away";
        EXPECT_TRUE(e.rowContains(row - 1, U"└────────────────┴───────────┘"));
        EXPECT_EQ(readBytes(run.directory() / "SCHIAPPE.YAT"), table);
    }
}

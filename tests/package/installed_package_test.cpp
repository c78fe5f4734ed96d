// The program as the Debian package installs it, unpacked from the package
// into a directory of its own: it runs on a terminal through the opening and
// keeps its ranking in the directory it is started from.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "support/program_run.h"
#include "support/pseudo_terminal.h"
#include "support/temporary_directory.h"

using namespace poker;

namespace {

// The opening spells its title for eight seconds and plays its tune before
// it asks for a key; this only keeps a broken package from hanging the test.
constexpr std::chrono::seconds kOpeningPatience{120};

}  // namespace

TEST(InstalledPackage, PlaysThroughTheOpeningAndKeepsItsRankingWhereItStarted) {
    const char* unpacked = std::getenv("POKER_UNPACKED_ROOT");
    ASSERT_NE(unpacked, nullptr) << "POKER_UNPACKED_ROOT is not set";
    const std::filesystem::path program = std::filesystem::path(unpacked) / "usr/games/poker";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;

    TemporaryDirectory directory("poker-installed");
    Pty pty(25, 80);
    const termios before = modesOf(pty.slave());
    const pid_t pid = startOnPty(pty, program.string(), {}, directory.path());
    ASSERT_GT(pid, 0);

    ASSERT_TRUE(pty.waitUntil(
        [](const Emulator& e) {
            return e.altScreen() && e.rowContains(12, U"MOR") && e.rowContains(12, U"BIDOR") &&
                   e.rowContains(17, U"premere un tasto per continuare");
        },
        kOpeningPatience));
    // Up: a key that types nothing into the credits' answer.
    ASSERT_TRUE(pty.typeUntil("\x1b[A", [](const Emulator& e) {
        return e.rowContains(13, U"SCHIAPPE (1) o CAMPIONI (2) ?");
    }));
    pty.type("1\r");
    ASSERT_TRUE(pty.waitUntil([](const Emulator& e) {
        return e.rowContains(1, U"G I O C O   D E L    P O K E R") && e.rowContains(2, U"┌────") &&
               e.rowContains(25, U"End FINE gioco");
    }));
    pty.type("\x1b[F");  // End

    const int status = waitForEnd(pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(pty.waitUntil(handedBack));
    EXPECT_TRUE(sameModes(before, modesOf(pty.slave())));
    const std::filesystem::path ranking = directory.path() / "SCHIAPPE.YAT";
    ASSERT_TRUE(std::filesystem::exists(ranking)) << "the ranking lives where the game started";
    EXPECT_EQ(std::filesystem::file_size(ranking), 0u) << "created empty, never shown";
}

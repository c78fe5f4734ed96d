// The real program on a pseudo-terminal under what a player's system may
// throw at it: a flood of keys while it is busy, and the stops of job control.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "support/game_on_pty.h"
#include "support/key_flood.h"
#include "support/program_run.h"
#include "support/temporary_directory.h"

using namespace poker;

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

const char kEndKey[] = "\x1b[F";

const std::u32string kCredits = U"SCHIAPPE (1) o CAMPIONI (2) ?";

bool showsTitle(const Emulator& e) {
    return e.at(12, 30).character != U' ';
}

// A field of /proc/<pid>/status in kilobytes (0 when it cannot be read).
long statusKilobytes(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return 0;
}

// Hurries through the opening: each arrow ends one of its pauses, and the
// credits question passes over it.
bool reachCredits(Pty& pty) {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        pty.type("\x1b[A");
        if (pty.waitUntil([](const Emulator& e) { return e.anyRowContains(kCredits); },
                          milliseconds(150)))
            return true;
    }
    return false;
}

// Whether the process is waiting for keys, asleep in its poll. A stop sent
// while it is inside a call on the terminal stops it there, by the kernel's
// own rule, before it can hand the terminal back: a test of the handing back
// sends its stop only to a program that waits.
bool waitsInPoll(pid_t pid) {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
        if (!in) return true;  // no way to look: go on as before
        long number = -1;
        in >> number;
#ifdef SYS_poll
        if (number == SYS_poll) return true;
#endif
        if (number == SYS_ppoll) return true;
        std::this_thread::sleep_for(milliseconds(10));
    }
    return false;
}

// Whether the process stops (as job control stops it) within the patience.
bool stops(pid_t pid) {
    const auto deadline = Clock::now() + kPatience;
    while (Clock::now() < deadline) {
        std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
        std::string number, name, state;
        in >> number >> name >> state;  // the name is in parentheses, without blanks here
        if (state == "T") return true;
        std::this_thread::sleep_for(milliseconds(10));
    }
    return false;
}

// Bytes the process has written so far, as the kernel counts them (0 when
// it cannot be read).
long long bytesWritten(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/io");
    for (std::string field; in >> field;) {
        long long value = 0;
        in >> value;
        if (field == "wchar:") return value;
    }
    return 0;
}

// Has the program repaint its whole window again and again until its
// repaints stop going through: the terminal, which reads nothing, is full.
// Each change of size still costs the byte its signal puts in a pipe.
bool fillsTheTerminal(Pty& pty, pid_t pid) {
    const auto deadline = Clock::now() + kPatience;
    long long last = bytesWritten(pid);
    int stalled = 0;
    for (int i = 0; stalled < 10 && Clock::now() < deadline; ++i) {
        pty.resize(i % 2 == 0 ? 26 : 25, 80);  // each size a repaint of the whole window
        std::this_thread::sleep_for(milliseconds(50));
        const long long written = bytesWritten(pid);
        stalled = written - last < 100 ? stalled + 1 : 0;
        last = written;
    }
    return stalled >= 10 && last > 0;
}

// The sanitizers keep freed memory aside for a while, which would count as
// the program's own here.
std::vector<std::string> withoutQuarantine() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":quarantine_size_mb=0"};
}

}  // namespace

// Up to ten megabytes typed from the opening on: the keys the game is too busy
// to take are let go, so the program holds what it holds without them, and
// a SIGTERM ends it as soon as it comes, however many keys still wait.
TEST(Signals, AFloodOfKeysNeitherGrowsTheProgramNorKeepsSigtermWaiting) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    TemporaryDirectory directory("poker-flood");
    ProgramOptions options;
    options.environment = withoutQuarantine();

    // The same opening without the flood, for what the program normally holds.
    long normalKilobytes = 0;
    {
        Pty pty(25, 80);
        const pid_t pid = startOnPty(pty, pokerBinary(), {}, directory.path(), options);
        ASSERT_TRUE(reachCredits(pty)) << "the opening never ended";
        normalKilobytes = statusKilobytes(pid, "VmHWM");
        kill(pid, SIGTERM);
        ASSERT_NE(waitForEnd(pid), -1);
    }

    Pty pty(25, 80);
    const termios before = modesOf(pty.slave());
    const pid_t pid = startOnPty(pty, pokerBinary(), {}, directory.path(), options);
    ASSERT_TRUE(pty.waitUntil(showsTitle));
    // An answer, then keys the game has no use for: typed while the opening
    // plays, they wait for the credits question, which takes the answer;
    // the first of the rest starts a game, whose first field refuses each
    // of the others with a beep.
    pty.type("1\r");
    KeyFlood flood(pty, 10 << 20);
    // The opening's last pause waits for a key typed after it began: one
    // more, should the flood be over by then.
    const auto asks = [](const Emulator& e) { return e.anyRowContains(U"Quanti giocatori?"); };
    const auto patience = Clock::now() + kPatience;
    while (!pty.waitUntil(asks, milliseconds(200)) && Clock::now() < patience)
        if (flood.finished()) pty.type("\x1b[A");
    ASSERT_TRUE(pty.waitUntil(asks, milliseconds(0))) << "the game never asked";
    const long floodedKilobytes = statusKilobytes(pid, "VmHWM");

    const auto sent = Clock::now();
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const int status = waitForEnd(pid);
    const double seconds = std::chrono::duration<double>(Clock::now() - sent).count();
    const std::size_t typed = flood.typed();
    flood.stop();
    ASSERT_NE(status, -1) << "SIGTERM did not end it";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(sameModes(before, modesOf(pty.slave())));
    EXPECT_TRUE(pty.waitUntil(handedBack));
    ASSERT_GT(normalKilobytes, 0) << "no /proc to read the memory from";
    EXPECT_LE(floodedKilobytes, normalKilobytes + 8L * 1024);
    std::printf(
        "[ measured ] %zu kB typed; peak memory %ld kB, without the flood %ld kB; "
        "SIGTERM to end %.3f s\n",
        typed / 1024, floodedKilobytes, normalKilobytes, seconds);
}

// Job control's other stops, for a terminal read or written from the
// background, as a shell or a user sends them: each stops the program like
// Ctrl+Z, with the terminal handed back, and the screen comes back when the
// program is continued.
TEST(Signals, SigttinAndSigttouHandTheTerminalBackUntilTheProgramContinues) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    TemporaryDirectory directory("poker-stops");
    ProgramOptions job;
    job.asJob = true;
    PtyRun run(pokerBinary(), directory.path(), job);
    ASSERT_TRUE(skipOpenings({&run}));
    for (const int signal : {SIGTTOU, SIGTTIN}) {
        SCOPED_TRACE(strsignal(signal));
        ASSERT_TRUE(waitsInPoll(run.pid()));
        ASSERT_EQ(kill(run.pid(), signal), 0);
        ASSERT_TRUE(stops(run.pid()));
        EXPECT_TRUE(run.showsTheShell());
        const std::size_t before = run.received().size();
        ASSERT_EQ(kill(run.pid(), SIGCONT), 0);
        EXPECT_TRUE(run.waitUntil(
            [](const Emulator& e) { return e.altScreen() && e.anyRowContains(kCredits); }));
        EXPECT_NE(run.received().find("CAMPIONI", before), std::string::npos) << "drawn again";
    }
    run.type("\x03");
    EXPECT_TRUE(run.exitsWith(130));
    EXPECT_TRUE(run.handedBack());
}

// Ten megabytes typed at the credits question: the answer keeps what a line
// holds and lets the rest go, so the program keeps its size.
TEST(Signals, TenMegabytesTypedAtTheCreditsQuestionLeaveThePeakMemoryAsItWas) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    TemporaryDirectory directory("poker-long-answer");
    ProgramOptions options;
    options.environment = withoutQuarantine();
    long kilobytes[2] = {};
    for (const bool flooded : {false, true}) {
        Pty pty(25, 80);
        const pid_t pid = startOnPty(pty, pokerBinary(), {}, directory.path(), options);
        ASSERT_TRUE(reachCredits(pty)) << "the opening never ended";
        if (flooded) {
            KeyFlood flood(pty, 10 << 20, 'a');
            while (!flood.finished()) std::this_thread::sleep_for(milliseconds(50));
            // Enter refuses the answer and asks again: every key before it was taken.
            pty.type("\r");
            ASSERT_TRUE(pty.waitUntil([](const Emulator& e) {
                return e.text(14, 1, 4) == U"?   " && e.anyRowContains(kCredits);
            }));
        }
        kilobytes[flooded] = statusKilobytes(pid, "VmHWM");
        kill(pid, SIGTERM);
        ASSERT_NE(waitForEnd(pid), -1);
    }
    ASSERT_GT(kilobytes[0], 0) << "no /proc to read the memory from";
    EXPECT_LE(kilobytes[1], kilobytes[0] + 4L * 1024);
    std::printf(
        "[ measured ] peak memory %ld kB after 10 MB typed at the question, %ld kB without\n",
        kilobytes[1], kilobytes[0]);
}

// Ten megabytes of keys the first field refuses: the bell rings at most ten
// times a second however many come, and a key typed once the flood is over
// is served at once, not after the bells of the keys before it.
TEST(Signals, AFloodOfRefusedKeysRingsTenBellsASecondAtMostAndTheNextKeyIsServed) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    TemporaryDirectory directory("poker-bells");
    PtyRun run(pokerBinary(), directory.path());
    ASSERT_TRUE(skipOpenings({&run}));
    const auto asks = [](const Emulator& e) { return e.anyRowContains(U"Quanti giocatori?"); };
    ASSERT_TRUE(run.typeUntil("1\r", showsStartScreen));
    run.type("x");  // a game
    ASSERT_TRUE(run.waitUntil(asks));

    const std::size_t before = run.received().size();
    const auto began = Clock::now();
    {
        Pty& pty = run.terminal();
        KeyFlood flood(pty, 10 << 20, 'x');  // refused in a field of digits
        while (!flood.finished()) std::this_thread::sleep_for(milliseconds(20));
    }
    const auto ended = Clock::now();
    run.type("2");
    const bool served = run.waitUntil(
        [](const Emulator& e) { return e.at(4, 32).character == U'2'; }, milliseconds(5000));
    const double serving = std::chrono::duration<double>(Clock::now() - ended).count();
    const double flooding = std::chrono::duration<double>(ended - began).count();
    const std::string bells = run.received().substr(before);
    const auto rung = std::count(bells.begin(), bells.end(), '\a');
    EXPECT_TRUE(served) << "the key after the flood was not served within 5 s";
    EXPECT_LE(serving, 1.0);
    EXPECT_GE(rung, 1);
    EXPECT_LE(static_cast<double>(rung), 10 * (flooding + serving) + 1);
    std::printf(
        "[ measured ] 10 MB of refused keys in %.2f s: %ld bells (%.1f a second); "
        "the next key served in %.3f s\n",
        flooding, static_cast<long>(rung), static_cast<double>(rung) / flooding, serving);
    run.type(kEndKey);
    EXPECT_TRUE(run.exitsWith(0));
}

// A terminal that stops reading what the program writes, as a stalled link
// does: once a repaint cannot go through, SIGTERM still ends the program, by
// that signal, after a bounded try at handing the terminal back, and its
// modes are the shell's again.
TEST(Signals, SigtermEndsTheProgramOnATerminalThatReadsNothing) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    TemporaryDirectory directory("poker-stalled");
    Pty pty(25, 80);
    const termios before = modesOf(pty.slave());
    const pid_t pid = startOnPty(pty, pokerBinary(), {}, directory.path());
    ASSERT_TRUE(reachCredits(pty));
    pty.holdOutput(true);
    ASSERT_TRUE(fillsTheTerminal(pty, pid)) << "its writes never stopped";

    const auto sent = Clock::now();
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    // Liveness, not speed: the program gives the terminal a quarter of a second.
    const int status = waitForEnd(pid, std::chrono::seconds(3));
    const double seconds = std::chrono::duration<double>(Clock::now() - sent).count();
    ASSERT_NE(status, -1) << "SIGTERM did not end it";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(sameModes(before, modesOf(pty.slave())));
    pty.holdOutput(false);
    std::printf("[ measured ] SIGTERM to end on a terminal that reads nothing: %.3f s\n", seconds);
}

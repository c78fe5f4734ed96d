/*
 * Drives a terminal backend against a pseudo terminal: the tests type bytes, raise signals and
 * resize on one side, and read termios modes and an emulated screen on the other. The first group
 * builds PosixTerminal inside the test process, where present() only hands over a screen and a
 * following waitInput() sends it, takes in keys and acts on signals raised before it. The Program
 * group starts the real binary from pokerBinary() and judges its first output, its way of ending
 * and its refusal to run; it is skipped when no binary is given. A recurring pattern is to record
 * the slave's modes before the terminal is taken and compare them once it has been handed back.
 */
#include "console/terminal/posix_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "console/console.h"
#include "support/emulator.h"
#include "support/program_run.h"
#include "support/pseudo_terminal.h"
#include "support/temporary_directory.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;
using namespace poker::render;
using namespace poker::sound;
using namespace poker::terminal;

namespace {

Screen greeting() {
    Screen s;
    // The last byte, 0x8a, is è in code page 437, so the text is six cells long and its sixth cell
    // shows whether glyphs are translated to Unicode on output.
    const std::string text = "Ciao \x8a";
    for (std::size_t i = 0; i < text.size(); ++i)
        s.at(1, 1 + static_cast<int>(i)) =
            Cell{static_cast<std::uint8_t>(text[i]), Attribute::make(30, 4, true)};
    return s;
}
// Reads six characters from row 1, column 1. The attribute is not compared, so blinking needs its
// own check.
bool greets(const Emulator& e) {
    return e.text(1, 1, 6) == U"Ciao è";
}

// Collects keys until `count` came, or the patience runs out.
std::vector<std::string> keysFrom(PosixTerminal& terminal, std::size_t count) {
    // Keys that arrive together are kept together, so the result can hold more than `count`. On a
    // timeout it holds fewer, and the caller's comparison fails instead of the test hanging.
    std::vector<std::string> keys;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (keys.size() < count && std::chrono::steady_clock::now() < deadline)
        for (auto& key : terminal.waitInput(1.0).keys) keys.push_back(key);
    return keys;
}

// The test process takes the signals it raises itself by default, whatever
// it was started with.
void defaultSignals() {
    // Call this before a PosixTerminal is built: it would replace handlers already in place, and a
    // raised SIGINT would then end the test process. It also gives the SIG_DFL that the first test
    // expects to find again after restore().
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH}) signal(s, SIG_DFL);
}

}  // namespace

TEST(PosixTerminal, TakesTheTerminalInRawModeAndHandsItBackAsFound) {
    defaultSignals();
    Pty pty(25, 80);
    // Taken before the terminal exists, as the state it has to give back.
    const termios before = modesOf(pty.slave());
    SilentAudio audio;
    {
        PosixTerminal terminal(pty.slave(), pty.slave(), audio);
        const termios raw = modesOf(pty.slave());
        // Without ICANON a key arrives without waiting for Enter, and without ECHO the line
        // discipline does not print it over the screen.
        EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | IEXTEN));
        EXPECT_TRUE(raw.c_lflag & ISIG) << "Ctrl+C, Ctrl+Z and Ctrl+\\ stay signals";
        // With ICRNL off Enter arrives as \r, not \n; with IXON off Ctrl+S and Ctrl+Q are ordinary
        // bytes. OPOST off keeps the kernel from rewriting newlines in what is sent.
        EXPECT_FALSE(raw.c_iflag & (IXON | ICRNL));
        EXPECT_FALSE(raw.c_oflag & OPOST);

        terminal.present(greeting());
        terminal.waitInput(0.0);  // what is presented is shown while the program waits
        ASSERT_TRUE(pty.waitUntil(
            [](const Emulator& e) { return e.altScreen() && !e.cursorVisible() && greets(e); }));
        EXPECT_TRUE(pty.emulator().at(1, 1).blink);

        terminal.restore();
        terminal.restore();  // twice is harmless
    }
    EXPECT_TRUE(sameModes(before, modesOf(pty.slave())));
    ASSERT_TRUE(pty.waitUntil(handedBack));
    EXPECT_FALSE(pty.emulator().anyRowContains(U"Ciao")) << "the shell's own screen is back";
    struct sigaction now {};
    // A null new action makes sigaction only report the current handler, without changing it.
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "our handlers go too";
}

TEST(PosixTerminal, KeysAndSignalsArriveAsInput) {
    defaultSignals();
    Pty pty(25, 80);
    SilentAudio audio;
    PosixTerminal terminal(pty.slave(), pty.slave(), audio);

    // Three keys in seven bytes: the escape sequence for the left arrow, the two UTF-8 bytes of è,
    // and Enter. The è must come back as the single byte 0x8a, the same code the screen cells use.
    pty.type("\x1b[D\xc3\xa8\r");
    EXPECT_EQ(keysFrom(terminal, 3), (std::vector<std::string>{keys::left, "\x8a", keys::enter}));
    pty.type("\x1b");  // nothing follows: it is Esc once its time is up
    EXPECT_EQ(keysFrom(terminal, 1), std::vector<std::string>{keys::escape});

    // raise() returns only after the handler has run in this thread, so the signal is already
    // noted when waitInput() starts. The 20 seconds are an upper limit, not an expected wait.
    raise(SIGINT);
    EXPECT_TRUE(terminal.waitInput(20.0).interrupted);
    for (int s : {SIGTERM, SIGHUP, SIGQUIT}) {
        raise(s);
        EXPECT_EQ(terminal.waitInput(20.0).terminatingSignal, s) << strsignal(s);
    }
    // A second look without waiting shows that the earlier keys and signals were each handed out
    // once and are not reported again.
    const Input nothing = terminal.waitInput(0.0);
    EXPECT_TRUE(nothing.keys.empty() && !nothing.interrupted && nothing.terminatingSignal == 0);
}

// A lone Esc comes out only once the wait for the rest of a sequence is
// over, and says when it was typed, for the pause that was running then.
TEST(PosixTerminal, ALoneEscComesAfterItsWaitWithTheMomentItWasTyped) {
    defaultSignals();
    Pty pty(25, 80);
    SilentAudio audio;
    PosixTerminal terminal(pty.slave(), pty.slave(), audio);
    terminal.waitInput(0.0);
    // A lower bound for the typing moment, read from the terminal's own clock so that the two
    // values can be compared.
    const double before = terminal.monotonicSeconds();
    pty.type("\x1b");
    const Input input = terminal.waitInput(kPatience.count());
    EXPECT_EQ(input.keys, std::vector<std::string>{keys::escape});
    ASSERT_TRUE(input.firstKeyTypedAt.has_value());
    // One millisecond of slack for the difference between the two clock readings.
    EXPECT_GE(*input.firstKeyTypedAt, before - 0.001);
    // Told apart from the moment of delivery: if the key was typed at 10.0 and came out at 10.5,
    // the stamp must be near 10.0, so it lies more than 0.4 behind the clock now.
    EXPECT_LT(*input.firstKeyTypedAt, terminal.monotonicSeconds() - 0.4) << "it came out later";

    pty.type("z");
    EXPECT_FALSE(terminal.waitInput(kPatience.count()).firstKeyTypedAt) << "typed as it comes";
}

TEST(PosixTerminal, ATooSmallWindowIsAskedToGrowAndTheScreenComesBackOnceItFits) {
    defaultSignals();
    // Pty takes rows, then columns, while the message names columns first: 23 rows by 80 columns
    // is announced as 80x23.
    Pty pty(23, 80);
    SilentAudio audio;
    PosixTerminal terminal(pty.slave(), pty.slave(), audio);
    terminal.waitInput(0.0);
    ASSERT_TRUE(pty.waitUntil([](const Emulator& e) {
        return e.anyRowContains(U"troppo piccola") && e.anyRowContains(U"(ora 80x23)");
    }));
    // CSI 8 ; 25 ; 80 t is the xterm request to resize the text area to 25 rows and 80 columns.
    // The emulator files it under unknown sequences, so the window does not grow by itself and the
    // test has to call resize().
    const auto resizeRequests = [&pty] {
        int n = 0;
        for (const auto& csi : pty.emulator().unknownCsi())
            n += csi.command == 't' && csi.arguments == std::vector<long>{8, 25, 80};
        return n;
    };
    EXPECT_EQ(resizeRequests(), 1);

    terminal.present(greeting());  // the game goes on underneath
    terminal.waitInput(0.0);
    // The size changes before the signal is raised, so that the next wait, which reacts to
    // SIGWINCH, finds the new size. The screen presented while the window was too small must then
    // appear without another present().
    pty.resize(25, 80);
    raise(SIGWINCH);
    terminal.waitInput(0.0);
    ASSERT_TRUE(
        pty.waitUntil([](const Emulator& e) { return greets(e) && !e.anyRowContains(U"troppo"); }));

    // A larger window: the screen top-left, and the rest cleared.
    pty.resize(30, 100);
    // Fed straight to the emulator, so the terminal knows nothing of it. Row 28, column 90 lies
    // outside the 25 by 80 screen, and the text disappears only if the area around the screen is
    // cleared too.
    pty.emulator().feed("\x1b[28;90Hstale");
    raise(SIGWINCH);
    terminal.waitInput(0.0);
    ASSERT_TRUE(
        pty.waitUntil([](const Emulator& e) { return greets(e) && !e.rowContains(28, U"stale"); }));

    // Too small again, in both directions: the message must return with the new size, but the
    // request must not be repeated.
    pty.resize(20, 70);
    raise(SIGWINCH);
    terminal.waitInput(0.0);
    ASSERT_TRUE(pty.waitUntil([](const Emulator& e) { return e.anyRowContains(U"(ora 70x20)"); }));
    EXPECT_EQ(resizeRequests(), 1) << "asked once, not at every resize";
}

// 24 rows, as xterm opens and tmux leaves under its status line: the game
// plays with one row folded away, and still asks once for the 25th.
TEST(PosixTerminal, A24RowWindowShowsTheScreenFoldedAndAsksForOneRowMore) {
    defaultSignals();
    Pty pty(24, 80);
    SilentAudio audio;
    PosixTerminal terminal(pty.slave(), pty.slave(), audio);
    Screen screen = greeting();  // row 2 is blank: it is the one left out
    // Marks each row from 3 on with its own letter: row 3 gets 'A' + 3 = 'D' and row 25 gets 'A' +
    // 25 = 'Z'. With row 2 folded away these move up by one, to window rows 2 and 24.
    for (int r = 3; r <= kRows; ++r) screen.at(r, 1).glyph = static_cast<std::uint8_t>('A' + r);
    terminal.present(screen);
    terminal.waitInput(0.0);
    ASSERT_TRUE(pty.waitUntil([](const Emulator& e) {
        return greets(e) && e.at(2, 1).character == U'D' && e.at(24, 1).character == U'Z';
    }));
    EXPECT_FALSE(pty.emulator().anyRowContains(U"troppo"));
    int requests = 0;
    for (const auto& csi : pty.emulator().unknownCsi())
        requests += csi.command == 't' && csi.arguments == std::vector<long>{8, 25, 80};
    EXPECT_EQ(requests, 1);

    pty.resize(25, 80);  // the request was heard: exact again
    raise(SIGWINCH);
    terminal.waitInput(0.0);
    // Unfolded, row 2 is blank again and 'Z' is back on row 25, which proves that the earlier
    // shift was undone and not just drawn over in part.
    ASSERT_TRUE(pty.waitUntil([](const Emulator& e) {
        return greets(e) && e.at(2, 1).character == U' ' && e.at(25, 1).character == U'Z';
    }));
}

TEST(PosixTerminal, CtrlZHandsTheTerminalBackUntilTheProgramContinues) {
    defaultSignals();
    Pty pty(25, 80);
    const termios before = modesOf(pty.slave());
    SilentAudio audio;
    bool stoppedAsFound = false;
    bool shellScreenWhileStopped = false;
    TerminalOptions options;
    // Stands in for really stopping, which would suspend the test itself. It runs inside the
    // waitInput() that follows SIGTSTP, so what holds during the stop has to be recorded here and
    // checked afterwards.
    options.stopProcess = [&] {
        stoppedAsFound = sameModes(before, modesOf(pty.slave()));
        shellScreenWhileStopped = pty.waitUntil(handedBack);
        // Whatever ran meanwhile may have drawn over our screen.
        pty.emulator().feed("\x1b[?1049h\x1b[2J\x1b[?1049l");
    };
    PosixTerminal terminal(pty.slave(), pty.slave(), audio, options);
    terminal.present(greeting());
    terminal.waitInput(0.0);
    ASSERT_TRUE(pty.waitUntil(greets));

    raise(SIGTSTP);
    terminal.waitInput(0.0);
    EXPECT_TRUE(stoppedAsFound);
    EXPECT_TRUE(shellScreenWhileStopped);
    // The stop callback has returned, which counts as being continued: raw mode must be back
    // before waitInput() returns.
    EXPECT_FALSE(modesOf(pty.slave()).c_lflag & ICANON);
    ASSERT_TRUE(pty.waitUntil([](const Emulator& e) { return e.altScreen() && greets(e); }));

    // Stopped by someone else: the shell put its modes back, we take ours again.
    tcsetattr(pty.slave(), TCSANOW, &before);
    // Wipes the emulator alone. The greeting was already sent and has not changed, so it comes
    // back only if the whole screen is redrawn and not just the differences.
    pty.emulator().feed("\x1b[2J");
    raise(SIGCONT);
    terminal.waitInput(0.0);
    EXPECT_FALSE(modesOf(pty.slave()).c_lflag & ICANON);
    ASSERT_TRUE(pty.waitUntil(greets));
}

// Only what a player can see is sent: a screen replaced before the program
// waits, or presented just before the terminal is handed back, never goes out.
TEST(PosixTerminal, OnlyScreensShownWhileTheProgramWaitsAreSent) {
    defaultSignals();
    Pty pty(25, 80);
    SilentAudio audio;
    PosixTerminal terminal(pty.slave(), pty.slave(), audio);
    Screen replaced;
    // 'Q' does not occur in the greeting, so finding it in the raw bytes would mean that the
    // replaced screen was sent.
    replaced.at(10, 10).glyph = 'Q';
    terminal.present(replaced);
    terminal.present(greeting());
    terminal.waitInput(0.0);
    ASSERT_TRUE(pty.waitUntil(greets));
    EXPECT_EQ(pty.received().find('Q'), std::string::npos);

    // Marks the end of what was received so far, so that only the bytes sent on leaving are
    // searched below.
    const std::size_t shown = pty.received().size();
    Screen cleared;
    cleared.fill(Attribute::make(7, 0, false));
    cleared.at(5, 5).glyph = 'Q';
    // No waitInput() stands between present() and restore(), so this screen was never due to be
    // shown.
    terminal.present(cleared);
    terminal.restore();
    ASSERT_TRUE(pty.waitUntil(handedBack));
    const std::string leaving = pty.received().substr(shown);
    EXPECT_EQ(leaving.find('Q'), std::string::npos);
    // The three forms erase the whole display, the rest of the display and the rest of the line.
    for (const char* erase : {"\x1b[2J", "\x1b[J", "\x1b[K"})
        EXPECT_EQ(leaving.find(erase), std::string::npos) << "nothing is cleared on the way out";
}

// The first write holds the modes and the whole first frame the player
// sees, so that nothing half-drawn or blank shows first, however slow the
// link; and the cursor is hidden in it once.
TEST(Program, TheFirstWriteHoldsTheModesAndTheWholeFirstFrame) {
    const char* binary = pokerBinary();
    if (!binary) GTEST_SKIP() << "POKER_BINARY is not set";
    TemporaryDirectory directory("poker-pty");
    Pty pty(25, 80);
    const pid_t pid = startOnPty(pty, binary, {}, directory.path());
    ASSERT_GT(pid, 0);
    // Taken before the kill, so that the bytes sent on the way out cannot be part of it.
    const std::string first = pty.firstRead();
    kill(pid, SIGTERM);
    ASSERT_NE(waitForEnd(pid), -1);

    // A fresh emulator fed with this one read alone shows what the player would see if nothing
    // more arrived.
    Emulator emulator(25, 80);
    emulator.feed(first);
    EXPECT_TRUE(emulator.altScreen());
    EXPECT_FALSE(emulator.cursorVisible());
    // The opening: red everywhere, the first letter of the title on it.
    const Emulator::Color red = emulator.at(1, 1).background;
    EXPECT_FALSE(red.isDefault);
    // Each of the 2000 cells is compared with the top-left one, so a frame cut short would leave
    // default backgrounds and stop the test at the first such cell.
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(emulator.at(r, c).background, red) << r << "," << c;
    EXPECT_EQ(emulator.text(12, 30, 1), U"M");
    std::size_t hides = 0;
    // Stepping on by one after each match makes the next search start past it, so each occurrence
    // is counted once.
    for (std::size_t at = 0; (at = first.find("\x1b[?25l", at)) != std::string::npos; ++at) ++hides;
    EXPECT_EQ(hides, 1u);
}

TEST(Program, EveryWayOutHandsTheTerminalBack) {
    const char* binary = pokerBinary();
    if (!binary) GTEST_SKIP() << "POKER_BINARY is not set";
    // A row sets either a keystroke or a signal, and expects either an exit status or a death by
    // signal, with -1 choosing the latter. Ctrl+C is the one orderly exit: 130 is the shell's 128
    // + 2 for SIGINT. The other rows must still die of the signal itself, so that the parent sees
    // the true cause.
    const struct {
        const char* what;
        const char* keystroke;  // or else
        int signal;             // sent with kill
        int exitStatus;         // or -1
        int endedBy;            // the signal the program dies of, or 0
        const char32_t* message;
    } cases[] = {
        {"Ctrl+C", "\x03", 0, 130, 0, U"*Interruzione*"},
        {"Ctrl+\\", "\x1c", 0, -1, SIGQUIT, nullptr},
        {"SIGTERM", nullptr, SIGTERM, -1, SIGTERM, nullptr},
        {"SIGHUP", nullptr, SIGHUP, -1, SIGHUP, nullptr},
        {"a crash", nullptr, SIGSEGV, -1, SIGSEGV, nullptr},
        {"an abort", nullptr, SIGABRT, -1, SIGABRT, nullptr},
        // Every other signal whose default action ends a process.
        {"SIGUSR1", nullptr, SIGUSR1, -1, SIGUSR1, nullptr},
        {"SIGUSR2", nullptr, SIGUSR2, -1, SIGUSR2, nullptr},
        {"SIGALRM", nullptr, SIGALRM, -1, SIGALRM, nullptr},
        {"SIGXCPU, as ulimit -t sends it", nullptr, SIGXCPU, -1, SIGXCPU, nullptr},
        {"SIGVTALRM", nullptr, SIGVTALRM, -1, SIGVTALRM, nullptr},
        {"SIGPROF", nullptr, SIGPROF, -1, SIGPROF, nullptr},
        {"SIGTRAP", nullptr, SIGTRAP, -1, SIGTRAP, nullptr},
        {"SIGSYS", nullptr, SIGSYS, -1, SIGSYS, nullptr},
        {"SIGPIPE", nullptr, SIGPIPE, -1, SIGPIPE, nullptr},
        {"SIGIO", nullptr, SIGIO, -1, SIGIO, nullptr},
        {"SIGPWR", nullptr, SIGPWR, -1, SIGPWR, nullptr},
        {"SIGSTKFLT", nullptr, SIGSTKFLT, -1, SIGSTKFLT, nullptr},
        {"the first real-time signal", nullptr, SIGRTMIN, -1, SIGRTMIN, nullptr},
        {"the last real-time signal", nullptr, SIGRTMAX, -1, SIGRTMAX, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryDirectory directory("poker-pty");
        Pty pty(25, 80);
        const termios before = modesOf(pty.slave());
        const pid_t pid = startOnPty(pty, binary, {}, directory.path());
        ASSERT_GT(pid, 0);
        // On the alternate screen, its handlers are in place.
        ASSERT_TRUE(pty.waitUntil([](const Emulator& e) { return e.altScreen(); }));
        // The control byte is typed, not sent as a signal: the line discipline turns it into one,
        // which works because ISIG stays on in raw mode.
        if (c.keystroke) pty.type(c.keystroke);
        if (c.signal) kill(pid, c.signal);

        const int status = waitForEnd(pid);
        // Has to come before the status is decoded, since -1 is no wait status.
        ASSERT_NE(status, -1) << "the program did not end";
        if (c.exitStatus >= 0) {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), c.exitStatus);
        } else {
            ASSERT_TRUE(WIFSIGNALED(status));
            EXPECT_EQ(WTERMSIG(status), c.endedBy);
        }
        // Checked after the program is gone, so nothing can put the modes right later. This covers
        // the crash and abort rows as well, where no normal exit takes place.
        EXPECT_TRUE(sameModes(before, modesOf(pty.slave())));
        EXPECT_TRUE(pty.waitUntil(handedBack));
        if (c.message) {
            EXPECT_TRUE(
                pty.waitUntil([&c](const Emulator& e) { return e.anyRowContains(c.message); }));
        }
    }
}

TEST(Program, RefusesToRunWithoutATerminal) {
    const char* binary = pokerBinary();
    if (!binary) GTEST_SKIP() << "POKER_BINARY is not set";
    Pty pty(25, 80);
    const termios before = modesOf(pty.slave());
    // Opened for reading and writing because it serves as input in one case and as output in the
    // other.
    const int null = open("/dev/null", O_RDWR);
    ASSERT_GE(null, 0);
    const struct {
        const char* what;
        int input, output;
    } cases[] = {{"input from a file", null, pty.slave()}, {"output to a file", pty.slave(), null}};
    // The other stream is a real terminal in each case, so a program that looked at only one of
    // the two would pass one row and fail the other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Finished run = runToEnd(binary, {}, c.input, c.output);
        ASSERT_TRUE(WIFEXITED(run.status));
        EXPECT_EQ(WEXITSTATUS(run.status), 2);
        // The whole error output is compared, so an extra line would fail as well.
        EXPECT_EQ(run.errors, "poker: serve un terminale (standard input e output)\n");
        EXPECT_TRUE(sameModes(before, modesOf(pty.slave())));
    }
    close(null);
    EXPECT_FALSE(pty.emulator().altScreen());
}

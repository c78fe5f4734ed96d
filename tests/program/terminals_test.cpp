// The real program in the terminals players use, read through a terminal
// emulator on a pseudo-terminal: a UTF-8 one, one of ISO-8859-1 and one of
// the C locale's ASCII, a terminal it cannot run on at all.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/game_on_pty.h"
#include "support/program_run.h"
#include "support/sgr_parameters.h"
#include "support/temporary_directory.h"

using namespace poker;

namespace {

// How the terminal under test shows what the game draws.
struct Terminal {
    const char* what;
    bool utf8;  // the emulator's mode
    std::vector<std::string> environment;
    char32_t filler;              // the field's empty part
    char32_t arrow;               // of the Enter key in the prompt
    char32_t accented;            // the "ò" of a name in the ranking
    bool alternateScreen = true;  // false: the emulator ignores the switch to it
};

// One run of the program on a pseudo-terminal of `rows` x 80.
class ProgramOnPty {
  public:
    ProgramOnPty(int rows, const Terminal& terminal)
        : pty_(rows, 80, terminal.utf8, terminal.alternateScreen), terminal_(terminal) {
        std::ofstream(directory_ / "SCHIAPPE.YAT", std::ios::binary) << tenRecords();
        pid_ = startOnPty(pty_, pokerBinary(), {}, directory_.path(), terminal.environment);
    }
    ~ProgramOnPty() {
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    Pty& pty() { return pty_; }
    pid_t pid() const { return pid_; }
    const Terminal& terminal() const { return terminal_; }

    bool shows(const std::function<bool(const Emulator&)>& what) { return pty_.waitUntil(what); }
    bool showsText(int row, int column, std::u32string_view text) {
        return pty_.waitUntil([&](const Emulator& e) {
            return e.text(row, column, static_cast<int>(text.size())) == text;
        });
    }

    // The opening waits a second for each letter, or less when a key comes;
    // Backspace ends each wait and is then ignored by the credits question.
    bool hurryThroughTheOpening() {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline) {
            pty_.type("\x7f");
            if (pty_.waitUntil(
                    [](const Emulator& e) { return e.anyRowContains(U"CAMPIONI (2) ?"); },
                    std::chrono::seconds(0)))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }

  private:
    // A ranking whose best player has an accented letter in the name, as
    // the file holds it: code page 437.
    static std::string tenRecords() {
        std::string bytes = std::string("NICCOL\x95   ") + "150";
        for (int i = 1; i < 10; ++i) {
            std::string score = std::to_string(100 - 10 * i);
            bytes += std::string(10, ' ') + std::string(3 - score.size(), ' ') + score;
        }
        return bytes;
    }

    TemporaryDirectory directory_{"poker-terminals"};
    Pty pty_;
    Terminal terminal_;
    pid_t pid_ = -1;
};

// Where a row of the game's screen shows in a window of `rows` rows: at 24
// rows the start screen leaves out its blank row 24, the score sheet and the
// ranking the top line of their frame, row 2.
int shownRow(int rows, int foldedRow, int row) {
    return rows >= 25 || row < foldedRow ? row : row - 1;
}

// Plays the start screen, the ranking, and a whole turn of a one-player game,
// checking at each step what the player sees; then leaves with End.
void playTheScreens(ProgramOnPty& run, int rows) {
    const Terminal& t = run.terminal();
    int folded = 24;  // the start screen's
    const auto at = [rows, &folded](int row) { return shownRow(rows, folded, row); };
    ASSERT_TRUE(run.hurryThroughTheOpening());

    run.pty().type("1\r");
    ASSERT_TRUE(run.showsText(1, 22, U"G I O C O   D E L    P O K E R"));
    const auto frameAt = [&](int row, char32_t left, char32_t right) {
        return run.shows([&](const Emulator& e) {
            return e.at(at(row), 1).character == left && e.at(at(row), 80).character == right &&
                   e.text(at(row), 2, 78) == std::u32string(78, left == U'│' ? U' ' : U'─');
        });
    };
    EXPECT_TRUE(frameAt(2, U'┌', U'┐')) << "the frame's top line";
    EXPECT_TRUE(frameAt(23, U'└', U'┘')) << "the frame's bottom line";
    EXPECT_TRUE(run.shows([&](const Emulator& e) {
        return e.at(at(3), 1).character == U'│' && e.at(at(22), 80).character == U'│';
    })) << "its sides";
    EXPECT_TRUE(run.showsText(at(25), 64, U"End FINE gioco"));
    EXPECT_FALSE(run.pty().emulator().anyRowContains(U"troppo piccola"));
    EXPECT_TRUE(run.showsText(at(12), 12, U"Vuoi vedere la classifica dei migliori punteggi?"));

    run.pty().type("1");
    folded = 2;
    ASSERT_TRUE(run.showsText(1, 25, U" C  L  A  S  S  I  F  I  C  A "));
    EXPECT_TRUE(run.showsText(at(3), 25, U"│ NOME GIOCATORE │ PUNTEGGIO │"));
    EXPECT_TRUE(run.showsText(at(5), 25, U"│   NICCOL" + std::u32string(1, t.accented)));
    EXPECT_TRUE(run.showsText(at(24), 25, U"└────────────────┴───────────┘"));
    EXPECT_TRUE(run.showsText(at(25), 33, U" PREMERE " + std::u32string(1, t.arrow) + U"─┘ "));

    run.pty().type("\r");
    folded = 24;
    ASSERT_TRUE(run.showsText(at(12), 12, U"Vuoi vedere"));
    run.pty().type("x");
    const auto field = [&](int row, int column, int width) {
        return run.shows([&](const Emulator& e) {
            return e.text(at(row), column, width) == std::u32string(width, t.filler) &&
                   e.cursorVisible() && e.cursorRow() == at(row) && e.cursorColumn() == column;
        });
    };
    EXPECT_TRUE(run.showsText(at(4), 3, U"Quanti giocatori? ( Max 6) :"));
    ASSERT_TRUE(field(4, 32, 1)) << "the count of players";
    run.pty().type("1\r");
    EXPECT_TRUE(run.showsText(at(7), 3, U"GIOCATORE n. 1 :"));
    ASSERT_TRUE(field(7, 20, 10)) << "the name";
    run.pty().type("ANNA\r");
    folded = 2;

    ASSERT_TRUE(run.showsText(at(3), 12, U"│   ANNA   │"));
    EXPECT_TRUE(run.showsText(at(23), 1, U"Dadi da cambiare :"));
    ASSERT_TRUE(field(23, 20, 5)) << "the dice to throw again";
    // The dice: five pictures of three rows, each with at least one pip.
    const auto diceShown = [&](const Emulator& e) {
        for (int die = 1; die <= 5; ++die) {
            int pips = 0;
            for (int line = 1; line <= 3; ++line)
                for (char32_t c : e.text(at(22 + line), 10 * die + 22, 5)) pips += c == U'A';
            if (pips == 0) return false;
        }
        return true;
    };
    EXPECT_TRUE(run.shows(diceShown)) << "the dice while they are chosen";
    run.pty().type("3\r");  // throw the third die again
    ASSERT_TRUE(field(23, 20, 5)) << "asked again after the second throw";
    EXPECT_TRUE(run.shows(diceShown));
    run.pty().type("\r");
    EXPECT_TRUE(run.showsText(at(24), 1, U"Punteggio al N.  :"));
    ASSERT_TRUE(field(24, 20, 2)) << "the category";
    EXPECT_TRUE(run.shows(diceShown)) << "the dice while the category is chosen";
    run.pty().type("12\r");
    // D.COPPIA scores the sum of the dice: 5 to 30 in the player's cell.
    EXPECT_TRUE(run.shows([&](const Emulator& e) {
        const std::u32string cell = e.text(at(18), 16, 3);
        return cell != U"   " && cell.find_first_not_of(U" 0123456789") == std::u32string::npos;
    })) << "the score of the turn";
    ASSERT_TRUE(field(23, 20, 5)) << "the next turn";
    EXPECT_TRUE(run.showsText(1, 17, U"1")) << "the players' numbers, still on top";
    EXPECT_FALSE(run.pty().emulator().anyRowContains(U"troppo piccola"));

    run.pty().type("\x1b[F");  // End
    const int status = waitForEnd(run.pid());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(run.shows([](const Emulator& e) { return !e.altScreen() && e.cursorVisible(); }));
}

const Terminal kUtf8{"UTF-8", true, {}, U'░', U'◄', U'ò'};
// The C locale promises only ASCII: 7-bit bytes, boxes from the
// line-drawing set, plain letters.
const Terminal kCLocale{"the C locale", false, {"LC_ALL=C"}, U'▒', U'<', U'o'};

// An ISO-8859-1 locale, made for this test with localedef where only the
// test's processes look.
class Latin1Locale {
  public:
    Latin1Locale() {
        const std::string command = "localedef -i it_IT -f ISO-8859-1 " +
                                    (directory_ / "it_IT.ISO-8859-1").string() + " >/dev/null 2>&1";
        made_ = std::system(command.c_str()) == 0;
    }
    bool made() const { return made_; }
    Terminal terminal() const {
        return {"ISO-8859-1",
                false,
                {"LOCPATH=" + directory_.path().string(), "LC_ALL=it_IT.ISO-8859-1"},
                U'▒',
                U'<',
                U'ò'};
    }

  private:
    TemporaryDirectory directory_{"poker-locale"};
    bool made_ = false;
};

// Nothing of our UTF-8 reaches a terminal of one byte per character: no C1
// control, and no byte of the upper half followed by what would continue a
// UTF-8 character. In ASCII, nothing of the upper half at all.
void expectOnlyBytesTheSetShows(const std::string& bytes, bool ascii) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) continue;
        ASSERT_FALSE(ascii) << "byte " << i << " is 0x" << std::hex << int{byte};
        ASSERT_GE(byte, 0xA0) << "a C1 control at byte " << i;
        const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
        ASSERT_FALSE(byte >= 0xC2 && next >= 0x80 && next < 0xC0) << "UTF-8 at byte " << i;
    }
}

}  // namespace

TEST(Terminals, A25RowUtf8TerminalShowsTheScreensExactlyAsDrawn) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    ProgramOnPty run(25, kUtf8);
    playTheScreens(run, 25);
}

// xterm's default size, and tmux's pane under its status line in a terminal
// of 25 rows: played without resizing, the frame's top line left out.
TEST(Terminals, A24RowTerminalPlaysWithoutResizing) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    ProgramOnPty run(24, kUtf8);
    playTheScreens(run, 24);
}

TEST(Terminals, AnIso88591TerminalGetsLineDrawingAndItsOwnLettersAndNoUtf8) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    Latin1Locale locale;
    ASSERT_TRUE(locale.made()) << "localedef (package locales) could not make it_IT.ISO-8859-1";
    ProgramOnPty run(24, locale.terminal());
    playTheScreens(run, 24);
    expectOnlyBytesTheSetShows(run.pty().received(), false);
}

TEST(Terminals, TheCLocaleGetsSevenBitBytesAndLineDrawing) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    ProgramOnPty run(24, kCLocale);
    playTheScreens(run, 24);
    expectOnlyBytesTheSetShows(run.pty().received(), true);
}

// vt100's entry has neither an alternate screen nor colours: none is asked
// for, and the game plays in the terminal's own pen, what stands out in
// reverse video.
TEST(Terminals, AVt100GetsNoAlternateScreenAndNoColorAndPlays) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    const Terminal vt100{"vt100", true, {"TERM=vt100"}, U'░', U'◄', U'ò'};
    ProgramOnPty run(25, vt100);
    playTheScreens(run, 25);
    const std::string bytes = run.pty().received();
    EXPECT_EQ(bytes.find("\x1b[?1049"), std::string::npos);
    const std::vector<std::string> pens = sgrParameters(bytes);
    for (const std::string& p : pens) EXPECT_TRUE(p == "0" || p == "5" || p == "7") << "SGR " << p;
    EXPECT_NE(std::find(pens.begin(), pens.end(), "7"), pens.end())
        << "the start screen's frame stands on a background of its own";
}

// GNU screen by default, and tmux with `alternate-screen off`, stay on the
// one screen they have: End must leave it cleared, the cursor at the top, or
// the shell's next line lands in the middle of the last frame.
TEST(Terminals, EndLeavesATerminalWithoutAnAlternateScreenBlankWithTheCursorAtTheTop) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    Terminal oneScreen = kUtf8;
    oneScreen.alternateScreen = false;
    ProgramOnPty run(25, oneScreen);
    ASSERT_TRUE(run.hurryThroughTheOpening());
    run.pty().type("1\r");
    ASSERT_TRUE(run.showsText(12, 12, U"Vuoi vedere la classifica dei migliori punteggi?"));
    run.pty().type("\x1b[F");  // End
    const int status = waitForEnd(run.pid());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(run.shows([](const Emulator& e) {
        for (int row = 1; row <= e.rows(); ++row)
            if (e.row(row) != std::u32string(80, U' ')) return false;
        return e.cursorRow() == 1 && e.cursorColumn() == 1 && e.cursorVisible() && e.penIsDefault();
    }));
}

// xterm with allowWindowOps, and some emulators by default, grant the request
// for a 25th row: the window is asked for its first size back on the way out,
// by End and by a signal alike. A size the player then chose is left alone.
TEST(Terminals, AWindowThatGrewAtOurRequestIsAskedBackToItsFirstSizeOnTheWayOut) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    const auto windowRequests = [](const Emulator& e) {
        std::vector<std::vector<long>> sizes;
        for (const auto& csi : e.unknownCsi())
            if (csi.command == 't' && !csi.arguments.empty() && csi.arguments[0] == 8)
                sizes.push_back(csi.arguments);
        return sizes;
    };
    const struct {
        const char* what;
        int grantedRows, grantedColumns;  // the size the window takes after the request
        bool bySignal;
        std::vector<std::vector<long>> requests;
    } cases[] = {
        {"End", 25, 80, false, {{8, 25, 80}, {8, 24, 80}}},
        {"SIGTERM", 25, 80, true, {{8, 25, 80}, {8, 24, 80}}},
        {"a size of the player's", 30, 100, false, {{8, 25, 80}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramOnPty run(24, kUtf8);
        ASSERT_TRUE(run.shows([&](const Emulator& e) { return !windowRequests(e).empty(); }));
        run.pty().resize(c.grantedRows, c.grantedColumns);  // the kernel tells the program
        ASSERT_TRUE(run.hurryThroughTheOpening());
        run.pty().type("1\r");
        ASSERT_TRUE(run.showsText(25, 64, U"End FINE gioco")) << "the whole screen, not folded";
        if (c.bySignal)
            kill(run.pid(), SIGTERM);
        else
            run.pty().type("\x1b[F");  // End
        const int status = waitForEnd(run.pid());
        EXPECT_TRUE(c.bySignal ? WIFSIGNALED(status) : WIFEXITED(status));
        EXPECT_TRUE(
            run.shows([](const Emulator& e) { return !e.altScreen() && e.cursorVisible(); }));
        EXPECT_EQ(windowRequests(run.pty().emulator()), c.requests);
    }
}

// A terminal that cannot place the cursor cannot show the game: said on
// standard error before anything is written to the terminal.
TEST(Terminals, ATerminalThatCannotPlaceTheCursorIsRefusedAndLeftUntouched) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    const struct {
        const char* what;
        std::vector<std::string> environment;
        const char* message;
    } cases[] = {
        {"TERM unset", {"TERM"}, "TERM non e' impostata"},
        {"TERM empty", {"TERM="}, "TERM non e' impostata"},
        {"TERM=dumb", {"TERM=dumb"}, "il terminale \"dumb\" non sa spostare il cursore"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryDirectory directory("poker-refused");
        Pty pty(25, 80);
        const termios before = modesOf(pty.slave());
        int errors[2];
        ASSERT_EQ(pipe(errors), 0);
        const pid_t pid =
            startOnPty(pty, pokerBinary(), {}, directory.path(), c.environment, errors[1]);
        close(errors[1]);
        const std::string said = readToEnd(errors[0]);
        close(errors[0]);
        const int status = waitForEnd(pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        EXPECT_EQ(said.back(), '\n');
        EXPECT_TRUE(sameModes(before, modesOf(pty.slave())));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(pty.received(), "") << "nothing at all reached the terminal";
    }
}

// A TERM the local database lacks, as over ssh from a newer system, is taken
// for xterm: the game starts.
TEST(Terminals, AnUnknownTermGetsXtermsOutput) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    TemporaryDirectory directory("poker-unknown");
    Pty pty(25, 80);
    const pid_t pid = startOnPty(pty, pokerBinary(), {}, directory.path(), {"TERM=xterm-kitty"});
    EXPECT_TRUE(pty.waitUntil([](const Emulator& e) { return e.altScreen(); }));
    EXPECT_TRUE(pty.waitUntil([](const Emulator& e) { return e.rowContains(12, U"M"); }));
    kill(pid, SIGTERM);
    waitForEnd(pid);
}

// A FIFO where the terminfo entry would be, in a database the player names
// or in their own: the entry counts as unknown, and the game starts as for a
// terminal the database lacks, instead of waiting on a blank screen.
TEST(Terminals, AFifoInPlaceOfTheTerminfoEntryIsAnUnknownTerminal) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    for (const bool inHome : {false, true}) {
        SCOPED_TRACE(inHome ? "~/.terminfo" : "TERMINFO");
        TemporaryDirectory directory("poker-terminfo");
        const std::filesystem::path database = directory / (inHome ? ".terminfo" : "terminfo");
        std::filesystem::create_directories(database / "x");
        ASSERT_EQ(mkfifo((database / "x" / "xterm").c_str(), 0600), 0);
        Pty pty(25, 80);
        const pid_t pid = startOnPty(
            pty, pokerBinary(), {}, directory.path(),
            {inHome ? "HOME=" + directory.path().string() : "TERMINFO=" + database.string()});
        EXPECT_TRUE(pty.waitUntil(
            [](const Emulator& e) { return e.altScreen() && e.rowContains(12, U"M"); }));
        kill(pid, SIGTERM);
        EXPECT_NE(waitForEnd(pid), -1);
    }
}

// Standard output on a terminal of its own, another than the keyboard's:
// its output modes are set as well, so that the screens land where they are
// drawn (the ranking's frame from column 25), and put back at the end.
TEST(Terminals, AnOutputOnAnotherTerminalIsSetUpAndHandedBackToo) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    TemporaryDirectory directory("poker-two-terminals");
    Pty keyboard(25, 80), window(25, 80);
    const termios keyboardBefore = modesOf(keyboard.slave());
    const termios windowBefore = modesOf(window.slave());
    ProgramOptions options;
    options.output = window.slave();
    const pid_t pid = startOnPty(keyboard, pokerBinary(), {}, directory.path(), options);
    const auto asks = [](const Emulator& e) { return e.anyRowContains(U"CAMPIONI (2) ?"); };
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!window.waitUntil(asks, std::chrono::milliseconds(150)) &&
           std::chrono::steady_clock::now() < deadline)
        keyboard.type("\x1b[A");
    keyboard.type("1\r");
    ASSERT_TRUE(window.waitUntil(showsStartScreen));
    keyboard.type("1");
    EXPECT_TRUE(window.waitUntil(showsRanking)) << "the ranking's frame is not at column 25";
    EXPECT_FALSE(modesOf(window.slave()).c_oflag & OPOST);
    keyboard.type("\r");
    ASSERT_TRUE(window.waitUntil(showsStartScreen));
    keyboard.type("\x1b[F");
    const int status = waitForEnd(pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_TRUE(sameModes(keyboardBefore, modesOf(keyboard.slave())));
    EXPECT_TRUE(sameModes(windowBefore, modesOf(window.slave())));
    EXPECT_TRUE(window.waitUntil(handedBack));
}

// The program's arguments, on the real binary: help and version answered with
// or without a terminal, anything else refused, and the terminal never taken
// over for either.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "program/manual.h"
#include "support/files.h"
#include "support/program_run.h"
#include "support/pseudo_terminal.h"
#include "support/temporary_directory.h"

using namespace poker;

namespace {

// What reaches a terminal of text written to it: its output processing turns
// every line end into CR LF.
std::string asTerminalShowsIt(const std::string& text) {
    // "a\nb\n" is four bytes here and six on the terminal. Callers compare with the result and
    // also use its size as the number of bytes to wait for, so it has to match the terminal's
    // translation exactly.
    std::string out;
    for (char ch : text) {
        if (ch == '\n') out += '\r';
        out += ch;
    }
    return out;
}

struct OnTerminal {
    int status = -1;
    std::string bytes;  // everything the terminal received
    bool modesKept = false;
};

// Runs the binary with the pseudo-terminal as its controlling terminal until
// it ends and `expected` bytes have come through.
OnTerminal runOnTerminal(const std::vector<std::string>& arguments, std::size_t expected) {
    OnTerminal result;
    TemporaryDirectory directory("poker-arguments");
    Pty pty(25, 80);
    // Taken before the program starts, so that the comparison at the end shows any mode it changed
    // and did not put back.
    const termios before = modesOf(pty.slave());
    const pid_t pid = startOnPty(pty, pokerBinary(), arguments, directory.path());
    result.status = waitForEnd(pid);
    // The program's end does not mean its last bytes have come through the pseudo-terminal, hence
    // this second wait. A run that says too little uses up the patience and returns what came, for
    // the caller's comparison to report.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (pty.received().size() < expected && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    result.bytes = pty.received();
    result.modesKept = sameModes(before, modesOf(pty.slave()));
    return result;
}

int exitStatus(int status) {
    // A wait status is not the exit code itself: on Linux, exit code 2 arrives as 512. A program
    // ended by a signal gives -1 here, which no test expects, so a crash cannot pass for a
    // refusal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(CommandLine, HelpAndVersionSayAFewLinesAndEndWellWithOrWithoutATerminal) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    const std::string versionLine = "poker (Gioco del Poker) " POKER_VERSION "\n";
    const struct {
        const char* argument;
        std::vector<std::string> says;
        int maxLines;
    } cases[] = {
        {"--help",
         {versionLine,
          "Uso: poker [--computer] [--hints] [--review] [--undo] | --help | --version\n",
          "End esce", "Ctrl+C interrompe", "--computer  chi si chiama COMPUTER",
          "--hints     i campi dei dadi", "--review    dopo la partita",
          "--undo      Esc, prima di ogni altro tasto",
          "cartella da cui si avvia il\ngioco: SCHIAPPE.YAT per i principianti, CHAMPION.YAT"},
         40},
        {"--version", {versionLine}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        const Finished alone = runToEnd(pokerBinary(), {c.argument});
        EXPECT_EQ(exitStatus(alone.status), 0);
        EXPECT_EQ(alone.errors, "");
        EXPECT_EQ(alone.output.rfind(versionLine, 0), 0u) << alone.output;
        for (const std::string& text : c.says)
            EXPECT_NE(alone.output.find(text), std::string::npos) << text;
        const auto lines = std::count(alone.output.begin(), alone.output.end(), '\n');
        EXPECT_LE(lines, c.maxLines);
        EXPECT_TRUE(std::regex_search(alone.output, std::regex("^[^\n]{0,79}(\n[^\n]{0,79})*\n$")))
            << "lines fit an 80-column terminal";

        const std::string shown = asTerminalShowsIt(alone.output);
        const OnTerminal run = runOnTerminal({c.argument}, shown.size());
        EXPECT_EQ(exitStatus(run.status), 0);
        EXPECT_EQ(run.bytes, shown) << "the same lines, and not one byte more";
        EXPECT_TRUE(run.modesKept);
    }
}

TEST(CommandLine, AnyOtherArgumentIsRefusedBeforeTheTerminalIsTouched) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    const std::string usage =
        "Uso: poker [--computer] [--hints] [--review] [--undo] | --help | --version\n";
    const struct {
        std::vector<std::string> arguments;
        std::string complaint;
    } cases[] = {
        {{"-h"}, "argomento sconosciuto: -h"},
        {{"--HELP"}, "argomento sconosciuto: --HELP"},
        {{""}, "argomento sconosciuto: "},
        {{"--"}, "argomento sconosciuto: --"},
        {{"--version", "SCHIAPPE.YAT"}, "argomento sconosciuto: SCHIAPPE.YAT"},
        {{"--help", "--version"}, "un argomento alla volta"},
        {{"--hint"}, "argomento sconosciuto: --hint"},
        {{"--computer", "--COMPUTER"}, "argomento sconosciuto: --COMPUTER"},
        {{"--hints", "--help"}, "un argomento alla volta"},
        {{"--review", "--reviews"}, "argomento sconosciuto: --reviews"},
        {{"--version", "--computer"}, "un argomento alla volta"},
        {{"--undo", "--Undo"}, "argomento sconosciuto: --Undo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.complaint);
        const std::string said = "poker: " + c.complaint + "\n" + usage;
        const Finished alone = runToEnd(pokerBinary(), c.arguments);
        EXPECT_EQ(exitStatus(alone.status), 2);
        EXPECT_EQ(alone.output, "");
        EXPECT_EQ(alone.errors, said);

        const std::string shown = asTerminalShowsIt(said);
        const OnTerminal run = runOnTerminal(c.arguments, shown.size());
        EXPECT_EQ(exitStatus(run.status), 2);
        EXPECT_EQ(run.bytes, shown) << "no screen, no modes, no colours: only the message";
        EXPECT_TRUE(run.modesKept);
    }
}

// The first half calls manualHint directly on planted trees and needs no binary, which is why the
// skip comes only after it.
TEST(CommandLine, TheHelpNamesTheManualInAFormThatWorksWhereTheProgramIs) {
    namespace fs = std::filesystem;
    TemporaryDirectory root("poker-manual");
    // The same plain text goes even into the ".gz" page: these cases rest on where a page stands,
    // not on what it holds.
    const auto plant = [](const fs::path& file) {
        fs::create_directories(file.parent_path());
        writeBytes(file, ".TH POKER 6\n");
    };
    // A build tree: the pages beside the program.
    plant(root / "build/man/poker.6");
    plant(root / "build/man/it/poker.6");
    // A package unpacked into a directory of its own, English page only.
    plant(root / "unpacked/usr/share/man/man6/poker.6.gz");
    const struct {
        fs::path program;
        std::string hint;
    } cases[] = {
        {root / "build/poker", "Vedi anche: man -l " + (root / "build/man/poker.6").string() +
                                   "\n  (in italiano: man -l " +
                                   (root / "build/man/it/poker.6").string() + ")\n"},
        {root / "unpacked/usr/games/poker",
         "Vedi anche: man -l " + (root / "unpacked/usr/share/man/man6/poker.6.gz").string() + "\n"},
        // Installed by the system, or nothing found: the system's manual has it.
        {"/usr/games/poker", "Vedi anche: man poker (in italiano: man -L it poker)\n"},
        {root / "elsewhere/poker", "Vedi anche: man poker (in italiano: man -L it poker)\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(manualHint(c.program), c.hint) << c.program;

    // The binary of this build names the page this build made, which man reads.
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    // Made absolute and free of links, because the help is expected to print the page's path in
    // that form.
    const fs::path page = fs::canonical(pokerBinary()).parent_path() / "man/poker.6";
    ASSERT_TRUE(fs::is_regular_file(page));
    const Finished help = runToEnd(pokerBinary(), {"--help"});
    // Only the English line is looked for, so an Italian line after it does not matter.
    EXPECT_NE(help.output.find("Vedi anche: man -l " + page.string() + "\n"), std::string::npos)
        << help.output;
}

// The program: the real terminal, the console over it, the game, and the one
// way out, which always hands the terminal back before saying anything.

#include <langinfo.h>
#include <signal.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "console/program_exit.h"
#include "console/render/capabilities.h"
#include "console/render/terminfo.h"
#include "console/sound/device_audio.h"
#include "console/terminal/posix_terminal.h"
#include "program/command_line.h"
#include "program/manual.h"
#include "program/play_program.h"

namespace poker {
namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// The environment is read here and nowhere else.
render::TerminalEnvironment readEnvironment() {
    // Only the character set follows the locale: numbers keep the forms the
    // game prints, whatever the locale says of decimal points.
    //
    // The C (POSIX) locale names plain ASCII, and we take it at its word:
    // such a terminal gets 7-bit bytes and the line-drawing set. It is what
    // containers and ssh sessions without a forwarded locale have, mostly
    // inside UTF-8 terminals, where the line-drawing set shows the same boxes
    // and only the shade and the accented letters of a name look plainer.
    // Guessing UTF-8 instead would cost far more when wrong: in a terminal of
    // one byte per character our UTF-8 bytes act as controls, and the screens
    // scroll over each other.
    std::setlocale(LC_CTYPE, "");
    render::TerminalEnvironment environment;
    environment.term = variable("TERM");
    environment.colorterm = variable("COLORTERM");
    environment.sty = variable("STY");
    environment.xtermVersion = variable("XTERM_VERSION");
    environment.codeset = nl_langinfo(CODESET);
    return environment;
}

// The program's own file, as the system knows it; argv[0] where it cannot say.
std::filesystem::path programFile(const char* argv0) {
    std::error_code failed;
    std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) file = argv0 != nullptr ? argv0 : "poker";
    return file;
}

console::ProgramExit play(const render::Capabilities& capabilities, const PlayOptions& play) {
    const auto audio = sound::makeDeviceAudio();
    terminal::TerminalOptions options;
    options.capabilities = capabilities;
    console::ProgramExit exit;
    try {
        terminal::PosixTerminal terminal(STDIN_FILENO, STDOUT_FILENO, *audio, options);
        exit = playProgram(terminal, ".", play);
    } catch (const std::exception& e) {  // the terminal could not be taken over
        std::string message = "poker: ";
        message += e.what();
        exit = console::ProgramExit{console::ProgramExit::Kind::fatal, 1, message, 0};
    }
    return exit;  // the terminal is handed back by now
}

}  // namespace
}  // namespace poker

int main(int argc, char** argv) {
    // Under a file-size limit a write past it fails with EFBIG, which every
    // writer handles (the ranking file reports a full disk), instead of ending
    // the program by SIGXFSZ: in the middle of a save, or of its message to a
    // standard error that is a file. For the whole run, the help included.
    signal(SIGXFSZ, SIG_IGN);
    // Arguments are answered before anything looks at the terminal.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::string manual =
        arguments.empty() ? "" : poker::manualHint(poker::programFile(argv[0]));
    const auto commandLine = poker::readCommandLine(arguments, POKER_VERSION, manual);
    if (const auto* answer = std::get_if<poker::CommandLineAnswer>(&commandLine)) {
        std::FILE* stream = answer->isError ? stderr : stdout;
        std::fputs(answer->text.c_str(), stream);
        // Help that could not be written (a closed or full output) is no success.
        if (std::fflush(stream) != 0 && answer->status == 0) return 1;
        return answer->status;
    }
    const poker::PlayOptions options = std::get<poker::PlayOptions>(commandLine);
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("poker: serve un terminale (standard input e output)\n", stderr);
        return 2;
    }
    const poker::render::TerminalEnvironment environment = poker::readEnvironment();
    const std::optional<poker::render::TerminfoEntry> entry =
        poker::render::readTerminfo(environment.term.value_or(""));
    const poker::render::TerminfoEntry* known = entry ? &*entry : nullptr;
    // Refused before anything is written to the terminal or its modes change.
    if (const auto why = poker::render::refusal(environment, known)) {
        std::fputs((*why + "\n").c_str(), stderr);
        return 2;
    }
    const poker::render::Capabilities capabilities =
        poker::render::capabilitiesFor(environment, known);

    const poker::console::ProgramExit exit = poker::play(capabilities, options);
    // The game's texts are code page 437; the terminal reads its own set.
    std::string lines;
    for (const std::string& line : poker::console::messageLines(exit))
        lines += capabilities.glyphs.plainText(line) + '\n';
    if (!lines.empty()) {
        std::fputs(lines.c_str(), stderr);
        std::fflush(stderr);
    }
    if (exit.kind == poker::console::ProgramExit::Kind::signalled && exit.signal > 0) {
        signal(exit.signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, exit.signal);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        raise(exit.signal);
    }
    return exit.status;
}

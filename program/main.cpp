// The program: the real terminal, the console over it, the game, and the one
// way out, which always hands the terminal back before saying anything.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "console/device_audio.h"
#include "console/posix_terminal.h"
#include "console/program_exit.h"
#include "game/state.h"
#include "program/command_line.h"
#include "program/flow.h"

namespace {

ProgramExit play() {
    const auto audio = makeDeviceAudio();
    // The environment is read here and nowhere else.
    TerminalOptions options;
    options.colours = colourModeFor(std::getenv("COLORTERM"));
    ProgramExit exit;
    try {
        PosixTerminal terminal(STDIN_FILENO, STDOUT_FILENO, *audio, options);
        try {
            Console console(terminal);
            GameState state;
            state.rankingDirectory = ".";
            exit = runProgram(state, console);
        } catch (const ProgramExit& e) {
            exit = e;
        } catch (const std::exception& e) {
            exit = internalError(e.what());
        } catch (...) {
            exit = internalError("eccezione sconosciuta");
        }
    } catch (const std::exception& e) {  // the terminal could not be taken over
        std::string message = "poker: ";
        message += e.what();
        exit = ProgramExit{ProgramExit::Kind::fatal, 1, message, 0};
    }
    return exit;  // the terminal is handed back by now
}

}  // namespace

int main(int argc, char** argv) {
    // Arguments are answered before anything looks at the terminal.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (const auto answer = answerCommandLine(arguments, POKER_VERSION)) {
        std::FILE* stream = answer->isError ? stderr : stdout;
        std::fputs(answer->text.c_str(), stream);
        // Help that could not be written (a closed or full output) is no success.
        if (std::fflush(stream) != 0 && answer->status == 0) return 1;
        return answer->status;
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("poker: serve un terminale (standard input e output)\n", stderr);
        return 2;
    }
    const ProgramExit exit = play();
    if (!exit.message.empty()) {
        // The game's texts are code page 437; the terminal reads UTF-8.
        std::string line = cp437::toUtf8(exit.message);
        line += '\n';
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
    }
    if (exit.kind == ProgramExit::Kind::signalled && exit.signal > 0) {
        signal(exit.signal, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, exit.signal);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
        raise(exit.signal);
    }
    return exit.status;
}

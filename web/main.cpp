// The program in a page: the page's terminal, the same program, and the end
// told to the page, which shows the last screen and offers a new run. The
// page passes the directory where it keeps the ranking files, then the
// options its boxes ask for.

#include <algorithm>
#include <string_view>
#include <variant>
#include <vector>

#include "console/model/cp437.h"
#include "console/terminal/browser_terminal.h"
#include "program/command_line.h"
#include "program/play_program.h"
#include "web/emscripten_page.h"

int main(int argc, char** argv) {
    const char* rankingDirectory = argc > 1 ? argv[1] : ".";
    const std::vector<std::string_view> arguments(argv + std::min(argc, 2), argv + argc);
    const auto commandLine = poker::readCommandLine(arguments, "", "");
    const auto* options = std::get_if<poker::PlayOptions>(&commandLine);
    poker::EmscriptenPage page;
    poker::console::ProgramExit exit;
    {
        poker::terminal::BrowserTerminal terminal(page);
        exit = poker::playProgram(terminal, rankingDirectory,
                                  options != nullptr ? *options : poker::PlayOptions{});
    }
    // The game's texts are code page 437; the page shows UTF-8.
    poker::announceEnd(exit.status, poker::model::cp437::toUtf8(exit.message));
    return exit.status;
}

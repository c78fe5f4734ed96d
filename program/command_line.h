#pragma once
// What the program says to its arguments. The game itself takes only its
// options of play: computer players, hints, the review and taking back a
// scoring; a player who asks gets a few lines of help or the version, and
// anything else is refused before the terminal is touched.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/state.h"

namespace poker {

struct CommandLineAnswer {
    std::string text;  // UTF-8, for the standard output or error as below
    bool isError = false;
    int status = 0;
};

// The options to play with when the game is to be played (none or some of
// --computer, --hints, --review and --undo); otherwise the text to print and
// the exit status.
// `version` is the build's; `manual` ends the help: the line that says how to
// read the manual.
std::variant<PlayOptions, CommandLineAnswer> readCommandLine(
    const std::vector<std::string_view>& arguments, std::string_view version,
    std::string_view manual);

}  // namespace poker

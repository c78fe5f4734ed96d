#pragma once
// What the program says to its arguments. The game itself takes none: a
// player who asks gets a few lines of help or the version, and anything else
// is refused before the terminal is touched.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace poker {

struct CommandLineAnswer {
    std::string text;  // UTF-8, for the standard output or error as below
    bool isError = false;
    int status = 0;
};

// Nothing when the game is to be played (no arguments); otherwise the text to
// print and the exit status. `version` is the build's; `manual` ends the help:
// the line that says how to read the manual.
std::optional<CommandLineAnswer> answerCommandLine(const std::vector<std::string_view>& arguments,
                                                   std::string_view version,
                                                   std::string_view manual);

}  // namespace poker

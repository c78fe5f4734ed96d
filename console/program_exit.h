#pragma once
// Every way out of the program unwinds to one place as this record: the
// orderly end, a fatal error, Ctrl+C, or a signal asking the program to stop.

#include <cstddef>
#include <string>
#include <vector>

namespace poker::console {

struct ProgramExit {
    enum class Kind { orderly, fatal, interrupted, signalled };
    Kind kind = Kind::orderly;
    int status = 0;       // the process's exit status
    std::string message;  // shown on standard error once the terminal is restored
    int signal = 0;       // for `signalled`: the signal to re-raise
    // What follows the message on its line once the terminal is handed back:
    // which file failed, and the reason. Code page 437, as the message.
    std::string detail = {};
};

// The width of the players' screen, which a message's line keeps to.
inline constexpr std::size_t kMessageColumns = 80;

// The message and its detail as the lines they are written on: one line
// where the whole fits kMessageColumns, else broken at blanks, a part in
// parentheses kept whole where it fits a line. Code page 437; none when the
// exit says nothing.
std::vector<std::string> messageLines(const ProgramExit& exit);

}  // namespace poker::console

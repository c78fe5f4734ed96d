#pragma once
// Every way out of the program unwinds to one place as this record: the
// orderly end, a fatal error, Ctrl+C, or a signal asking the program to stop.

#include <string>

namespace poker::console {

struct ProgramExit {
    enum class Kind { orderly, fatal, interrupted, signalled };
    Kind kind = Kind::orderly;
    int status = 0;       // the process's exit status
    std::string message;  // shown on standard error once the terminal is restored
    int signal = 0;       // for `signalled`: the signal to re-raise
    // Plain text that follows the message on its line, where the terminal
    // shows it after the game: which file failed, and the system's reason.
    std::string detail = {};
};

}  // namespace poker::console

#pragma once
// Runs the real program as a player's shell would: on a pseudo-terminal as
// its controlling terminal, or with files and pipes instead of a terminal.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/pseudo_terminal.h"

// The binary the build made (POKER_BINARY), or null when it is not set.
const char* pokerBinary();

// Runs `binary` with `arguments` from `directory`, in a session of its own
// whose controlling terminal is the pseudo-terminal. Its environment is the
// test's own with the terminal described as the emulator is (TERM=xterm, a
// UTF-8 locale, neither COLORTERM nor a multiplexer), then `environment`'s
// changes: NAME=value sets one, a bare NAME removes it. Its standard error
// goes to `errors`, or to the pseudo-terminal as well when that is -1.
pid_t startOnPty(const Pty& pty, const std::string& binary,
                 const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                 const std::vector<std::string>& environment = {}, int errors = -1);

// The status of the ended child, or -1 if it never ended (then it is killed).
int waitForEnd(pid_t pid, std::chrono::seconds patience = kPatience);

struct Finished {
    int status = -1;  // as waitpid gives it, or -1 if it never ended
    std::string output, errors;
};
// Runs `binary` to its end with standard input from `input` (or /dev/null
// when -1) and standard output to `output` (or a pipe we read when -1);
// standard error always goes to a pipe we read.
Finished runToEnd(const std::string& binary, const std::vector<std::string>& arguments,
                  int input = -1, int output = -1);

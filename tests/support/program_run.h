#pragma once
// Runs the real program as a player's shell would: on a pseudo-terminal as
// its controlling terminal, or with files and pipes instead of a terminal.

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/pseudo_terminal.h"

namespace poker {

// The binary the build made (POKER_BINARY), or null when it is not set.
const char* pokerBinary();

// Runs `binary` with `arguments` from `directory`, in a session of its own
// whose controlling terminal is the pseudo-terminal. Its environment is the
// test's own with the terminal described as the emulator is (TERM=xterm, a
// UTF-8 locale, neither COLORTERM nor a multiplexer), then `environment`'s
// changes: NAME=value sets one, a bare NAME removes it. Its standard error
// goes to `errors`, or to the pseudo-terminal as well when that is -1. A
// child that cannot become the program (its exec refused, say) fails the
// test at once, with the reason.
pid_t startOnPty(const Pty& pty, const std::string& binary,
                 const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                 const std::vector<std::string>& environment = {}, int errors = -1);

// How a run differs from one the test process itself would start.
struct ProgramOptions {
    std::optional<uid_t> user;             // run as this user (root opens what it likes)
    std::optional<rlim_t> fileSizeLimit;   // in bytes, as ulimit -f sets it in blocks
    std::vector<std::string> environment;  // as for startOnPty above
    int errors = -1;                       // where standard error goes, as above
    int output = -1;                       // where standard output goes; -1: the pseudo-terminal
    // Started by a shell of its own as the terminal's foreground job, as a
    // player's shell starts it: only so do the stops of job control stop it
    // (the kernel lets none stop a process group without such a parent).
    bool asJob = false;
};
pid_t startOnPty(const Pty& pty, const std::string& binary,
                 const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                 const ProgramOptions& options);

// One run of the program on an 80x25 terminal of its own, started as
// startOnPty starts it, with `arguments`. A run still going when the test
// leaves is killed.
class PtyRun {
  public:
    PtyRun(const std::string& binary, const std::filesystem::path& directory,
           const ProgramOptions& options = {}, const std::vector<std::string>& arguments = {});
    ~PtyRun();
    PtyRun(const PtyRun&) = delete;
    PtyRun& operator=(const PtyRun&) = delete;

    pid_t pid() const { return pid_; }  // the program's, also when it runs as a job
    // Whether the child became the program (if not, the test has failed already).
    bool started() const { return started_; }
    const Emulator& screen() { return pty_.emulator(); }
    void type(std::string_view bytes) { pty_.type(bytes); }
    bool typeUntil(std::string_view bytes, const std::function<bool(const Emulator&)>& shows) {
        return started_ && pty_.typeUntil(bytes, shows);
    }
    // Its pseudo-terminal, for a flood of keys or a stalled link.
    Pty& terminal() { return pty_; }
    // Every byte that reached the terminal so far.
    std::string received() { return pty_.received(); }
    bool waitUntil(const std::function<bool(const Emulator&)>& shows,
                   std::chrono::milliseconds patience = kPatience) {
        return started_ && pty_.waitUntil(shows, patience);
    }
    bool says(std::u32string_view text) {
        return waitUntil([text](const Emulator& e) { return e.anyRowContains(text); });
    }
    // Whether it ended with this exit status (waiting for it, up to the patience).
    bool exitsWith(int status);
    // Once it ended: the terminal's modes are as they were before the run,
    // and the shell's screen, the cursor and the default colours are back.
    bool handedBack();
    // The same, while it runs (stopped, say).
    bool showsTheShell();

  private:
    Pty pty_{25, 80};
    termios before_{};
    pid_t pid_ = -1;
    pid_t child_ = -1;  // the program, or the shell whose job it is
    bool started_ = false;
    bool ended_ = false;
};

// The status of the ended child, or -1 if it never ended (then it is killed).
int waitForEnd(pid_t pid, std::chrono::milliseconds patience = kPatience);

struct Finished {
    int status = -1;  // as waitpid gives it, or -1 if it never ended
    std::string output, errors;
};
// Runs `binary` to its end with standard input from `input` (or /dev/null
// when -1) and standard output to `output` (or a pipe we read when -1);
// standard error always goes to a pipe we read.
Finished runToEnd(const std::string& binary, const std::vector<std::string>& arguments,
                  int input = -1, int output = -1);

}  // namespace poker

#pragma once
// The POSIX terminal's signals. Handlers never do work: the loop's signals
// only write their number to a pipe, which the terminal polls with the
// keyboard; a crash hands the terminal back on the spot, from what was set up
// for it beforehand, and then ends the program by its signal. One terminal
// exists at a time, so this state is the process's.

#include <signal.h>
#include <termios.h>

#include <cstddef>
#include <iterator>

namespace poker::terminal {

// What a signal handler may touch: set up before any handler is installed and
// only read by them. The leave string is built ahead of time because a crash
// handler can build nothing.
struct SignalState {
    int pipe[2] = {-1, -1};  // the loop's signals, one byte each, read by the terminal
    int modesFd = -1;        // the terminal whose modes we changed
    int outputFd = -1;       // where the leave string goes
    termios savedModes{};
    // Standard output on a terminal of its own, another than the keyboard's:
    // its output modes are ours too while we run (-1: none such).
    int outputModesFd = -1;
    termios savedOutputModes{};
    volatile sig_atomic_t rawModes = 0;       // the terminal's modes are ours
    volatile sig_atomic_t screenEntered = 0;  // and so are its escapes: written out
    volatile sig_atomic_t arrived = 0;        // the pipe may hold a signal not yet looked at
    char leaveBytes[64] = {};
    std::size_t leaveLength = 0;
    // The request for the window's first size, written after the leave string
    // while the window has the size we asked for it; 0 long when it has not.
    char sizeBackBytes[32] = {};
    volatile sig_atomic_t sizeBackLength = 0;
    // The output's file status flags while one of our writes has made it
    // non-blocking, for a crash to put back; set only then.
    volatile sig_atomic_t nonBlockingOurs = 0;
    volatile sig_atomic_t blockingFlags = 0;
};
extern SignalState gSignalState;

// Makes the pipe, both ends non-blocking and closed on exec; false when the
// system gives none.
bool openSignalPipe();
void closeSignalPipe();

// The handlers of every signal the terminal answers for, and back to those
// found. Signals a parent had us ignore stay ignored.
void installSignalHandlers();
void restoreSignalHandlers();

// The stops of job control besides Ctrl+Z's, for a terminal used from the
// background: sent by a shell or a user, they stop the program as Ctrl+Z does.
inline constexpr int kJobControlSignals[] = {SIGTTIN, SIGTTOU};

// While we use the terminal ourselves, the stops that the kernel's job
// control orders for a call from the background take their default way, as
// if we did not handle them: we stop in the call, and it goes on once we are
// in the foreground again. Our handler would only have it made again, and
// again. Signals a parent had us ignore stay ignored.
class KernelJobControl {
  public:
    KernelJobControl();
    ~KernelJobControl();
    KernelJobControl(const KernelJobControl&) = delete;
    KernelJobControl& operator=(const KernelJobControl&) = delete;

  private:
    bool ours_[std::size(kJobControlSignals)] = {};
    struct sigaction handlers_[std::size(kJobControlSignals)]{};
};

}  // namespace poker::terminal

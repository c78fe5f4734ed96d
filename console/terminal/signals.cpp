#include "console/terminal/signals.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "console/terminal/terminal_writes.h"

namespace poker::terminal {

SignalState gSignalState;

namespace {

// The signals the loop handles, by way of the pipe.
constexpr int kLoopSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGTSTP,
                                SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH};
// Every other signal whose default action ends the process. Nobody means
// them for us (timers we never set, a CPU limit, a user's kill), but each
// would otherwise leave the terminal raw: they take the way of SIGTERM, and
// the program ends by them once the terminal is handed back.
constexpr int kOtherEndingSignals[] = {
    SIGUSR1,   SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGTRAP, SIGSYS, SIGPIPE, SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// The real-time signals end the process too; their numbers are known only
// when the program runs.
template <typename Action>
void forEachEndingSignal(Action action) {
    for (int signal : kOtherEndingSignals) action(signal);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) action(signal);
}
// The signals that end the program at once: the terminal is put back, then
// the signal is raised again with its default action, so a core dump and the
// exit status tell what happened.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL};
// Signals a parent may have told us to ignore (nohup, a background job, a
// launcher without job control): they stay ignored.
bool respectsIgnore(int signal) {
    return signal == SIGINT || signal == SIGQUIT || signal == SIGHUP || signal == SIGTERM ||
           signal == SIGTSTP || signal == SIGTTIN || signal == SIGTTOU ||
           (signal >= SIGRTMIN && signal <= SIGRTMAX) ||
           std::find(std::begin(kOtherEndingSignals), std::end(kOtherEndingSignals), signal) !=
               std::end(kOtherEndingSignals);
}

struct sigaction gPreviousActions[NSIG];

extern "C" void onLoopSignal(int signal) {
    const int savedErrno = errno;
    gSignalState.arrived = 1;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t ignored = write(gSignalState.pipe[1], &byte, 1);
    errno = savedErrno;
}

extern "C" void onCrashSignal(int signal) {
    SignalState& s = gSignalState;
    // From the background the kernel stops us in the calls below, instead
    // of having our handler make them again for ever.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (int stop : kJobControlSignals) sigaction(stop, &byDefault, nullptr);
    if (s.nonBlockingOurs) {
        fcntl(s.outputFd, F_SETFL, s.blockingFlags);
        s.nonBlockingOurs = 0;
    }
    // A terminal that reads nothing gets a fraction of a second, as on
    // every way out by a signal.
    if (s.screenEntered) {
        const std::int64_t until = monotonicMs() + kHandBackMs;
        std::string_view leave(s.leaveBytes, s.leaveLength);
        std::string_view sizeBack(s.sizeBackBytes, static_cast<std::size_t>(s.sizeBackLength));
        if (writeAsTaken(s.outputFd, leave, until, -1) == Written::all)
            writeAsTaken(s.outputFd, sizeBack, until, -1);
        s.screenEntered = 0;
    }
    if (s.rawModes) {
        tcsetattr(s.modesFd, TCSANOW, &s.savedModes);
        if (s.outputModesFd >= 0) tcsetattr(s.outputModesFd, TCSANOW, &s.savedOutputModes);
        s.rawModes = 0;
    }
    // The handler was reset to the default on entry; the signal, blocked while
    // we are in here, strikes again as soon as we return.
    raise(signal);
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, nullptr, &gPreviousActions[signal]);
    if (respectsIgnore(signal) && gPreviousActions[signal].sa_handler == SIG_IGN) return;
    sigaction(signal, &action, nullptr);
}

void setNonBlockingCloseOnExec(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

}  // namespace

bool openSignalPipe() {
    if (pipe(gSignalState.pipe) != 0) return false;
    setNonBlockingCloseOnExec(gSignalState.pipe[0]);
    setNonBlockingCloseOnExec(gSignalState.pipe[1]);
    return true;
}

void closeSignalPipe() {
    close(gSignalState.pipe[0]);
    close(gSignalState.pipe[1]);
    gSignalState.pipe[0] = gSignalState.pipe[1] = -1;
}

void installSignalHandlers() {
    for (int signal : kLoopSignals) install(signal, onLoopSignal, SA_RESTART);
    forEachEndingSignal([](int signal) { install(signal, onLoopSignal, SA_RESTART); });
    for (int signal : kCrashSignals) install(signal, onCrashSignal, SA_RESETHAND);
}

void restoreSignalHandlers() {
    for (int signal : kLoopSignals) sigaction(signal, &gPreviousActions[signal], nullptr);
    forEachEndingSignal([](int signal) { sigaction(signal, &gPreviousActions[signal], nullptr); });
    for (int signal : kCrashSignals) sigaction(signal, &gPreviousActions[signal], nullptr);
}

KernelJobControl::KernelJobControl() {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (std::size_t i = 0; i < std::size(kJobControlSignals); ++i)
        ours_[i] = gPreviousActions[kJobControlSignals[i]].sa_handler != SIG_IGN &&
                   sigaction(kJobControlSignals[i], &byDefault, &handlers_[i]) == 0;
}

KernelJobControl::~KernelJobControl() {
    for (std::size_t i = 0; i < std::size(kJobControlSignals); ++i)
        if (ours_[i]) sigaction(kJobControlSignals[i], &handlers_[i], nullptr);
}

}  // namespace poker::terminal

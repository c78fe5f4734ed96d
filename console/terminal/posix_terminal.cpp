#include "console/terminal/posix_terminal.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "console/model/fold.h"
#include "console/sound/tune_samples.h"
#include "console/terminal/signals.h"
#include "console/terminal/terminal_writes.h"
#include "console/terminal/typed_keys.h"

namespace poker::terminal {

namespace {

// Every change this program makes to the terminal by escape sequence, with
// its undo. Entering writes the changes in order, leaving the undos in
// reverse. The first change of all is the terminal's own way to its
// alternate screen, where it has one (Capabilities::enterScreen): the
// shell's screen stays as it was, and comes back when we leave.
struct ModeChange {
    const char* set;
    const char* undo;
};
constexpr ModeChange kModeChanges[] = {
    // Writing the last cell of row 25 must never scroll the screen.
    {"\x1b[?7l", "\x1b[?7h"},
    // Every frame hides the cursor, or shows it where the screen says; the
    // shell gets it back.
    {"", "\x1b[?25h"},
    // Frames set their own colours; the shell gets its defaults back.
    {"", "\x1b[0m"},
};

bool gInstanceExists = false;

// Raw input, but with ISIG kept: Ctrl+C, Ctrl+Z and Ctrl+\ arrive as signals.
termios rawModes(termios modes) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                            ICRNL | IXON | IXOFF);
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    modes.c_lflag |= ISIG;
    modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    modes.c_cflag |= CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

void setModes(int fd, const termios& modes, int when) {
    const KernelJobControl byTheKernel;
    while (tcsetattr(fd, when, &modes) != 0 && errno == EINTR) {
    }
}

// Another terminal's output modes as ours: written as sent, like our own's.
termios rawOutputModes(termios modes) {
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    return modes;
}

// Whether `output` is a terminal of its own, not the one `input` is.
bool isOtherTerminal(int input, int output) {
    struct stat in {
    }, out{};
    if (!isatty(output) || fstat(input, &in) != 0 || fstat(output, &out) != 0) return false;
    return in.st_rdev != out.st_rdev;
}

// Whole milliseconds, rounded up, without the maths library (which the
// program then need not load).
long long millisecondsUpTo(double seconds) {
    const double milliseconds = seconds * 1000;
    const auto whole = static_cast<long long>(milliseconds);
    return static_cast<double>(whole) < milliseconds ? whole + 1 : whole;
}

struct WindowSize {
    int rows = 0, columns = 0;
};

// xterm's window command for a size in characters.
std::string resizeRequest(int rows, int columns) {
    return "\x1b[8;" + std::to_string(rows) + ';' + std::to_string(columns) + 't';
}

// The size to ask back on the way out, or none. The crash handler reads it,
// so its length goes to 0 before the bytes change and is set after them.
void offerSizeBack(bool offered, int rows, int columns) {
    gSignalState.sizeBackLength = 0;
    if (!offered) return;
    const std::string request = resizeRequest(rows, columns);
    if (request.size() > sizeof gSignalState.sizeBackBytes) return;
    std::memcpy(gSignalState.sizeBackBytes, request.data(), request.size());
    gSignalState.sizeBackLength = static_cast<sig_atomic_t>(request.size());
}

// The one place the window's size is read.
WindowSize readWindowSize(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
    return {size.ws_row, size.ws_col};
}

}  // namespace

PosixTerminal::PosixTerminal(int inputFd, int outputFd, sound::AudioSink& audio,
                             TerminalOptions options)
    : in_(inputFd),
      out_(outputFd),
      audio_(audio),
      options_(std::move(options)),
      decoder_(options_.capabilities.charset),
      renderer_(options_.capabilities) {
    if (gInstanceExists) throw std::logic_error("one terminal at a time");
    if (tcgetattr(in_, &gSignalState.savedModes) != 0)
        throw std::runtime_error("standard input is not a terminal");
    if (!openSignalPipe()) throw std::runtime_error("cannot create the signal pipe");
    gInstanceExists = true;
    gSignalState.modesFd = in_;
    gSignalState.outputFd = out_;
    gSignalState.outputModesFd =
        isOtherTerminal(in_, out_) && tcgetattr(out_, &gSignalState.savedOutputModes) == 0 ? out_
                                                                                           : -1;

    // A frame broken off (by a crash, say) may leave the line-drawing set on.
    std::string leave = options_.capabilities.glyphs.leaveLineDrawing();
    if (leave.size() > 16) leave.clear();
    for (auto change = std::rbegin(kModeChanges); change != std::rend(kModeChanges); ++change)
        leave += change->undo;
    render::Capabilities& capabilities = options_.capabilities;
    if (capabilities.enterScreen.size() > render::kLongestScreenSwitch ||
        capabilities.leaveScreen.size() > render::kLongestScreenSwitch) {
        capabilities.enterScreen.clear();
        capabilities.leaveScreen.clear();
    }
    leave += capabilities.leaveScreen;
    std::memcpy(gSignalState.leaveBytes, leave.data(), leave.size());
    gSignalState.leaveLength = leave.size();
    static_assert(sizeof gSignalState.leaveBytes >= 16 + 16 + render::kLongestScreenSwitch);

    if (!options_.stopProcess) {
        options_.stopProcess = [this] {
            struct sigaction ours {
            }, byDefault{};
            byDefault.sa_handler = SIG_DFL;
            sigemptyset(&byDefault.sa_mask);
            sigaction(stopSignal_, &byDefault, &ours);
            raise(stopSignal_);  // we stop here until continued
            sigaction(stopSignal_, &ours, nullptr);
        };
    }

    installSignalHandlers();
    active_ = true;
    // Nothing is written yet: the modes go out with the first frame.
    enterModes();
}

PosixTerminal::~PosixTerminal() {
    restore();
}

void PosixTerminal::restore() {
    if (!active_) return;
    leaveModes();
    restoreSignalHandlers();
    gSignalState.outputModesFd = -1;
    closeSignalPipe();
    gInstanceExists = false;
    active_ = false;
}

void PosixTerminal::enterModes() {
    setModes(in_, rawModes(gSignalState.savedModes), TCSANOW);
    if (gSignalState.outputModesFd >= 0)
        setModes(gSignalState.outputModesFd, rawOutputModes(gSignalState.savedOutputModes),
                 TCSANOW);
    gSignalState.rawModes = 1;
    modesToEnter_ = options_.capabilities.enterScreen;
    for (const ModeChange& change : kModeChanges) modesToEnter_ += change.set;
    // Some terminals must be told once which set their line drawing is.
    modesToEnter_ += options_.capabilities.glyphs.enableLineDrawing();
}

void PosixTerminal::leaveModes() {
    // Modes never sent need no undoing.
    if (modesToEnter_.empty()) {
        gSignalState.screenEntered = 0;
        writeAll(std::string_view(gSignalState.leaveBytes, gSignalState.leaveLength));
        writeAll(std::string_view(gSignalState.sizeBackBytes,
                                  static_cast<std::size_t>(gSignalState.sizeBackLength)));
    }
    // The window has its first size again, or is asked for it: a return from
    // a suspension finds it as the shell left it, and asks anew.
    offerSizeBack(false, 0, 0);
    resizeAsked_ = false;
    modesToEnter_.clear();
    // The modes change once what we wrote has gone out in ours, as TCSADRAIN
    // waits for; on the way out by a signal, no later than the bound.
    int when = TCSADRAIN;
    if (leaving_) {
        drainWithin(out_, leaveBy_);
        when = TCSANOW;
    }
    setModes(in_, gSignalState.savedModes, when);
    if (gSignalState.outputModesFd >= 0)
        setModes(gSignalState.outputModesFd, gSignalState.savedOutputModes, when);
    gSignalState.rawModes = 0;
    repaintDue_ = true;
}

void PosixTerminal::send(std::string bytes) {
    if (!modesToEnter_.empty()) {
        bytes.insert(0, modesToEnter_);
        modesToEnter_.clear();
        gSignalState.screenEntered = 1;
    }
    writeAll(bytes);
}

model::Screen PosixTerminal::view() const {
    return fit_ == render::WindowFit::folded ? model::fold(shown_, model::foldedRow(shown_))
                                             : shown_;
}

void PosixTerminal::showPresented() {
    if (!active_) return;
    if (repaintDue_) {
        repaint();
    } else if (presented_ && fit_ != render::WindowFit::tooSmall) {
        if (std::string frame = renderer_.frame(view()); !frame.empty()) send(std::move(frame));
    }
    presented_ = false;
}

void PosixTerminal::repaint() {
    const WindowSize size = readWindowSize(out_);
    renderer_.setWindow(size.rows, size.columns);
    repaintDue_ = false;
    presented_ = false;
    fit_ = render::windowFit(size.rows, size.columns);
    // A terminal that takes xterm's window commands grows by itself; the
    // others ignore the request, and the player plays in 24 rows or sees
    // what to do. All of it goes out in one write.
    std::string bytes;
    if (fit_ != render::WindowFit::whole && !resizeAsked_) {
        resizeAsked_ = true;
        foundRows_ = size.rows;
        foundColumns_ = size.columns;
        askedRows_ = std::max(size.rows, model::kRows);
        askedColumns_ = std::max(size.columns, model::kColumns);
        bytes = resizeRequest(askedRows_, askedColumns_);
    } else if (resizeAsked_) {
        // The window grew as asked: we changed it, and give its size back
        // when we leave. Any other size is the player's choice, and stays.
        offerSizeBack(size.rows == askedRows_ && size.columns == askedColumns_, foundRows_,
                      foundColumns_);
    }
    bytes += fit_ == render::WindowFit::tooSmall ? render::renderTooSmall(size.rows, size.columns)
                                                 : renderer_.frame(view());
    send(std::move(bytes));
}

void PosixTerminal::present(const model::Screen& screen) {
    shown_ = screen;
    presented_ = true;
}

void PosixTerminal::presentNow(const model::Screen& screen) {
    present(screen);
    showPresented();
}

void PosixTerminal::presentLast(const model::Screen& screen, int lines) {
    present(screen);
    // Modes still to enter: nothing of ours is on the terminal since it was
    // last handed back, and the shell's line is where the shell left it.
    if (!active_ || !modesToEnter_.empty()) return;
    if (repaintDue_) repaint();
    presented_ = false;
    send(fit_ == render::WindowFit::tooSmall ? std::string(render::Renderer::kClearedLastFrame)
                                             : renderer_.lastFrame(view(), lines));
}

console::Input PosixTerminal::waitInput(std::optional<double> timeoutSeconds) {
    showPresented();
    console::Input result;
    std::optional<double> deadline;
    if (timeoutSeconds) deadline = monotonicSeconds() + std::max(0.0, *timeoutSeconds);
    for (;;) {
        // Signals that came while we wrote, and those a redraw meets in turn.
        while (!pendingSignals_.empty() && !endsTheProgram(result)) handleSignals(result);
        if (endsTheProgram(result)) break;
        long long waitMs = -1;  // without limit
        if (deadline) waitMs = millisecondsUpTo(*deadline - monotonicSeconds());
        if (const auto escapeDue = decoder_.deadline()) {
            const long long untilEscape = *escapeDue - nowMs();
            waitMs = waitMs < 0 ? untilEscape : std::min(waitMs, untilEscape);
        }
        if (deadline || decoder_.deadline()) waitMs = std::clamp<long long>(waitMs, 0, INT_MAX);

        pollfd fds[2] = {{gSignalState.pipe[0], POLLIN, 0}, {in_, POLLIN, 0}};
        const nfds_t count = inputClosed_ ? 1 : 2;
        if (poll(fds, count, static_cast<int>(waitMs)) < 0 && errno != EINTR)
            throw std::runtime_error("poll on the terminal failed");

        if (fds[0].revents & POLLIN) handleSignals(result);
        if (count == 2 && (fds[1].revents & POLLIN)) {
            readKeys(result);
        } else if (count == 2 && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))) {
            inputClosed_ = true;  // the terminal went away: as if it had hung up
            if (!result.terminatingSignal) result.terminatingSignal = SIGHUP;
        }
        addGivenUpKeys(decoder_, nowMs(), result);

        if (!result.keys.empty() || endsTheProgram(result)) break;
        if (deadline && monotonicSeconds() >= *deadline) break;
    }
    if (endsTheProgram(result)) startLeaving();
    return result;
}

console::Input PosixTerminal::takeSignals() {
    console::Input result;
    if (gSignalState.arrived || !pendingSignals_.empty()) handleSignals(result);
    if (endsTheProgram(result)) startLeaving();
    return result;
}

bool PosixTerminal::endsTheProgram(const console::Input& input) {
    return input.interrupted || input.terminatingSignal != 0;
}

void PosixTerminal::startLeaving() {
    if (leaving_) return;
    leaving_ = true;
    leaveBy_ = nowMs() + kHandBackMs;
}

void PosixTerminal::takeSignalPipe() {
    gSignalState.arrived = 0;
    unsigned char signals[64];
    for (;;) {
        const ssize_t n = read(gSignalState.pipe[0], signals, sizeof signals);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            const auto signal = static_cast<char>(signals[i]);
            // Once is enough: a storm of them while the terminal reads
            // nothing must not pile up.
            if (pendingSignals_.find(signal) == std::string::npos) pendingSignals_ += signal;
            switch (signals[i]) {
                case SIGTSTP:
                case SIGTTIN:
                case SIGTTOU:
                case SIGCONT:
                case SIGWINCH:
                    break;
                default:  // Ctrl+C or a signal that ends the program
                    startLeaving();
                    break;
            }
        }
    }
}

void PosixTerminal::handleSignals(console::Input& result) {
    takeSignalPipe();
    bool redraw = false;
    while (!pendingSignals_.empty()) {
        const std::string signals = std::exchange(pendingSignals_, {});
        for (const char byte : signals) {
            switch (const int signal = static_cast<unsigned char>(byte)) {
                case SIGINT:
                    result.interrupted = true;
                    break;
                case SIGTSTP:
                case SIGTTIN:
                case SIGTTOU:
                    // A program on its way out hands the terminal back for good instead.
                    if (leaving_) break;
                    suspend(signal);
                    result.continued = true;
                    redraw = true;
                    break;
                // Also after a stop we did not ask for: the shell may have
                // changed the modes meanwhile.
                case SIGCONT:
                    enterModes();
                    result.continued = true;
                    redraw = true;
                    break;
                case SIGWINCH:
                    redraw = true;
                    break;
                default:
                    if (!result.terminatingSignal) result.terminatingSignal = signal;
                    break;
            }
        }
        // Those that came meanwhile, the SIGCONT that ends a suspension
        // among them: served now, before the one redraw.
        takeSignalPipe();
    }
    if (redraw && !leaving_) repaint();
}

void PosixTerminal::suspend(int signal) {
    leaveModes();
    stopSignal_ = signal;
    options_.stopProcess();
    enterModes();
}

void PosixTerminal::readKeys(console::Input& result) {
    char bytes[4096];
    ssize_t n;
    {
        const KernelJobControl byTheKernel;
        n = read(in_, bytes, sizeof bytes);
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        inputClosed_ = true;
        if (!result.terminatingSignal) result.terminatingSignal = SIGHUP;
        return;
    }
    addReadKeys(decoder_, std::string_view(bytes, static_cast<std::size_t>(n)), nowMs(), result);
}

void PosixTerminal::writeAll(std::string_view bytes) {
    const KernelJobControl byTheKernel;
    while (!bytes.empty() && !outputBroken_) {
        // Once the program is ending, the terminal has until leaveBy_ to take
        // what is still written, and no signal stops the write any more.
        const std::int64_t until = leaving_ ? leaveBy_ : -1;
        switch (writeAsTaken(out_, bytes, until, leaving_ ? -1 : gSignalState.pipe[0])) {
            case Written::all:
            case Written::late:
                return;
            case Written::broken:
                outputBroken_ = true;  // the terminal is gone; its hangup comes as input
                return;
            case Written::signal:
                takeSignalPipe();
                break;
        }
    }
}

double PosixTerminal::monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::int64_t PosixTerminal::nowMs() {
    return monotonicMs();
}

void PosixTerminal::beep() {
    showPresented();
    send("\a");
}

void PosixTerminal::startTune(const std::vector<sound::Note>& notes) {
    showPresented();
    audio_.start(sound::squareWave(sound::noteSpans(notes)));
}

double PosixTerminal::unforeseeableSeed() {
    std::uint32_t bits = 0;
    ssize_t got;
    do got = getrandom(&bits, sizeof bits, 0);
    while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof bits)) {
        // A kernel too old for getrandom: the clock's nanoseconds and our
        // process number still make two runs of the same second differ.
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        bits = static_cast<std::uint32_t>(now.tv_nsec) ^
               (static_cast<std::uint32_t>(now.tv_sec) << 11) ^
               (static_cast<std::uint32_t>(getpid()) << 20);
    }
    return static_cast<double>(bits);
}

}  // namespace poker::terminal

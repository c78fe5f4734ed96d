#pragma once
// The backend of the real program: a POSIX terminal in raw mode on the
// alternate screen, handed back as it was found on every way out, crashes
// included.
//
// Signals never do work in their handlers: they only write their number to a
// pipe, which waitInput watches together with the keyboard, and every write
// together with the terminal, so that one that stops reading keeps no signal
// waiting. Ctrl+C, and the
// signals asking the program to stop, come back as Input for the console to
// end the program in its one orderly way; Ctrl+Z (and job control's other
// stops, SIGTTIN and SIGTTOU), SIGCONT and window changes are dealt with
// here, and the game never sees them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "console/backend.h"
#include "console/chance.h"
#include "console/keys/keys.h"
#include "console/model/screen.h"
#include "console/render/capabilities.h"
#include "console/render/renderer.h"
#include "console/sound/audio.h"

namespace poker::terminal {

struct TerminalOptions {
    render::Capabilities capabilities;
    // Stops the process on Ctrl+Z after the terminal was handed back, and
    // returns once it is continued. The program raises the signal that asked
    // for the stop (SIGTSTP, SIGTTIN or SIGTTOU) with its default action; a
    // test, which cannot be stopped, records the moment.
    std::function<void()> stopProcess;
};

class PosixTerminal : public console::Backend {
  public:
    // Takes over the terminal of `inputFd` (keys, modes) and `outputFd`
    // (frames, and its output modes when it is another terminal); both stay
    // owned by the caller. Only one may exist at a time.
    // Throws std::runtime_error when `inputFd` is no terminal.
    PosixTerminal(int inputFd, int outputFd, sound::AudioSink& audio, TerminalOptions options = {});
    ~PosixTerminal() override;
    PosixTerminal(const PosixTerminal&) = delete;
    PosixTerminal& operator=(const PosixTerminal&) = delete;

    // Hands the terminal back (screen, cursor, colours, modes, signal
    // handlers) as it was found. Safe to call twice; the destructor calls it.
    void restore();

    // The screen to show from the next wait on. A screen replaced before
    // any wait, or presented just before the terminal is handed back, is
    // never sent: nobody could have seen it.
    void present(const model::Screen& screen) override;
    // The screen sent at once: one the players must see even if the
    // terminal is handed back before the next wait.
    void presentNow(const model::Screen& screen) override;
    // The screen sent at once as the renderer's lastFrame makes it; the
    // window cleared where it shows the request to grow. Nothing at all
    // while the shell's screen shows.
    void presentLast(const model::Screen& screen, int lines) override;
    console::Input waitInput(std::optional<double> timeoutSeconds) override;
    // Without a system call unless a signal came.
    console::Input takeSignals() override;
    double monotonicSeconds() override;
    void beep() override;
    void startTune(const std::vector<sound::Note>& notes) override;
    double tuneSecondsLeft() override { return audio_.secondsLeft(); }
    void stopTune() override { audio_.stop(); }
    double unforeseeableSeed() override;
    void seedRandom(double seed) override { chance_.seed(seed); }
    float random() override { return chance_.next(); }

  private:
    void enterModes();
    void leaveModes();
    // Sends what was presented since the last wait, if anything.
    void showPresented();
    // Draws the whole window again for its current size: the screen, or the
    // request to make the window larger.
    void repaint();
    // The presented screen as the window shows it: folded in 24 rows.
    model::Screen view() const;
    // Writes `bytes` preceded by the modes still to be entered, so that the
    // first frame goes out in the same write as them.
    void send(std::string bytes);
    // Serves the signals that came: those the pipe holds and those a write
    // took from it meanwhile.
    void handleSignals(console::Input& result);
    // Takes what the pipe holds into pendingSignals_, and notes an ending one.
    void takeSignalPipe();
    static bool endsTheProgram(const console::Input& input);
    // From now on the terminal has kHandBackMs to take what hands it back.
    void startLeaving();
    void readKeys(console::Input& result);
    // Hands the terminal back, stops by `signal` (Ctrl+Z's, or another stop
    // of job control) until continued, and takes the terminal again.
    void suspend(int signal);
    // Writes `bytes` as the terminal takes them, taking signals meanwhile: a
    // terminal that stops reading (a stalled link) keeps no signal waiting.
    // Once the program is ending, it gives up at leaveBy_.
    void writeAll(std::string_view bytes);
    std::int64_t nowMs();

    int in_;
    int out_;
    sound::AudioSink& audio_;
    TerminalOptions options_;
    keys::KeyDecoder decoder_;
    console::Chance chance_;
    bool active_ = false;
    bool outputBroken_ = false;
    bool inputClosed_ = false;
    // Ctrl+C, a signal that ends the program or a hangup came: no stop is
    // served any more, and what is still written, the terminal handed back
    // included, must go out by leaveBy_ (on the clock of nowMs).
    bool leaving_ = false;
    std::int64_t leaveBy_ = 0;
    std::string pendingSignals_;  // taken from the pipe by a write, not yet served

    model::Screen shown_;  // what the game last presented: always the truth
    render::Renderer renderer_;
    bool presented_ = false;    // shown_ is newer than what the terminal shows
    bool repaintDue_ = true;    // the terminal shows nothing of ours yet
    std::string modesToEnter_;  // the modes' escapes, sent with the next write
    render::WindowFit fit_ = render::WindowFit::whole;
    bool resizeAsked_ = false;
    // The window as we found it and the size we asked it for: once it has
    // taken that size, every way out asks for the found one back.
    int foundRows_ = 0, foundColumns_ = 0, askedRows_ = 0, askedColumns_ = 0;
    int stopSignal_ = 0;  // what the stop under way is by: set by suspend
};

}  // namespace poker::terminal

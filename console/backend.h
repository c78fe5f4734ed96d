#pragma once
// The seam between the console and the platform: a real terminal behind it
// in the game, a script in the tests. It is kept this narrow so that all the
// game's behaviour is observable without a terminal.

#include <optional>
#include <string>
#include <vector>

#include "console/model/screen.h"
#include "console/sound/note.h"

namespace poker::console {

// The shortest time between two bells: the console sounds no beep sooner
// after the last one.
inline constexpr double kBeepSpacingSeconds = 0.1;

struct Input {
    std::vector<std::string> keys;  // key texts: one character, or code 0 + scan code
    bool interrupted = false;       // Ctrl+C, our Ctrl+Break
    int terminatingSignal = 0;      // SIGTERM, SIGHUP, any signal that ends a process: stop now
    // When the first of `keys` was typed, on the clock of monotonicSeconds,
    // if that was before now: a lone Esc comes only once the wait for the
    // rest of a sequence is over.
    std::optional<double> firstKeyTypedAt = {};
    // The program was stopped (Ctrl+Z, SIGSTOP) and has been continued since
    // the last look: for a while nobody saw the screen.
    bool continued = false;
};

class Backend {
  public:
    virtual ~Backend() = default;

    // Makes the terminal show `screen`. Called before every wait.
    virtual void present(const model::Screen& screen) = 0;
    // Makes the terminal show `screen` at once, whether or not a wait
    // follows: a backend that leaves out frames nobody waits on still sends
    // this one.
    virtual void presentNow(const model::Screen& screen) { present(screen); }
    // Makes the terminal show `screen` at once as the last frame of the run,
    // with room under what it shows for the `lines` lines of a message
    // written once the terminal is handed back, and for the shell's line
    // after them. A terminal without an alternate screen to go back from
    // keeps the frame, so they must start on a row of their own below it.
    virtual void presentLast(const model::Screen& screen, int /*lines*/) { presentNow(screen); }
    // Blocks for at most `timeoutSeconds` (no value: without limit) until keys
    // or a signal arrive; returns at once with whatever is already waiting.
    virtual Input waitInput(std::optional<double> timeoutSeconds) = 0;
    // Returns at once with the signals that came since the last look, and no
    // keys: the console asks between two keys it already holds, so that a
    // signal never waits behind them. A backend whose signals only come with
    // its input has none to tell here.
    virtual Input takeSignals() { return {}; }
    // Whether the screen is drawn and keys are taken only while the program
    // waits: a page shares its one thread with the browser. Long work is then
    // done in bursts with waits between them; a terminal draws and queues
    // keys by itself, and the work is done at once.
    virtual bool drawsOnlyInWaits() const { return false; }
    // Seconds on a clock that only goes forward.
    virtual double monotonicSeconds() = 0;
    virtual void beep() = 0;
    // Starts sounding the whole tune and returns at once. The console waits
    // until tuneSecondsLeft says the last note was heard (0), and never less
    // than the tune's length by the clock, nor more than that length and
    // sound::kLatestTuneLateness; then it calls stopTune, also when the wait
    // ends early by an interruption.
    virtual void startTune(const std::vector<sound::Note>& notes) = 0;
    virtual double tuneSecondsLeft() = 0;
    virtual void stopTune() = 0;
    // Chance: a seed nobody can foresee, from the system's own randomness (a
    // whole number below 2^32); re-seeding the sequence; its next number in [0, 1).
    virtual double unforeseeableSeed() = 0;
    virtual void seedRandom(double seed) = 0;
    virtual float random() = 0;
};

}  // namespace poker::console

#pragma once
// The backend of the tests: keys come from a script at given moments of a
// virtual clock, every wait passes at once, beeps and tunes are recorded.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/chance.h"

namespace poker {

// Thrown out of a wait without limit when the script has nothing more to give.
struct ScriptExhausted {};

class ScriptedBackend : public console::Backend {
  public:
    struct Tone {
        double at, hertz, seconds;
    };

    // Keys that arrive at virtual time `at` (seconds since the start).
    void schedule(double at, std::vector<std::string> keys);
    // Keys that arrive at `at` but were typed at `typedAt`, as a lone Esc
    // comes once the wait for the rest of a sequence is over.
    void scheduleLate(double at, std::vector<std::string> keys, double typedAt);
    void scheduleInterrupt(double at);
    void scheduleSignal(double at, int signal);
    // The program is stopped at `at` and continued `seconds` later: the
    // clock moves on by as much, and the continuation comes in that look.
    void scheduleStop(double at, double seconds);
    bool hasScheduled() const { return !script_.empty(); }
    double now() const { return clock_; }
    // The program is busy for so long: the clock moves on, and keys due
    // meanwhile wait for its next look.
    void advance(double seconds) { clock_ += seconds; }

    // Called when the program waits without limit and nothing is scheduled;
    // it may schedule more. If it does not, the wait throws ScriptExhausted.
    std::function<void()> onIdle;
    // Called at every wait with the screen shown meanwhile, and with every
    // screen shown at once: what a player sees.
    std::function<void(const model::Screen&)> onWait;

    int beeps() const { return beeps_; }
    // Every note that sounded, at its moment and for its sounding part.
    const std::vector<Tone>& tones() const { return tones_; }
    // How often a tune was let go of, and whether one still sounds.
    int tuneStops() const { return tuneStops_; }
    bool tuneSounding() const { return tuneEndsAt_.has_value(); }
    // How much later than its length the sound device says a tune ended.
    double soundLateness = 0;
    // What the terminal would show now, and how often it was asked to.
    const model::Screen& shown() const { return shown_; }
    int presents() const { return presents_; }
    // Called with every screen as it is presented, for whoever shows the
    // frames on a terminal of their own.
    std::function<void(const model::Screen&)> onPresent;

    void present(const model::Screen& screen) override;
    // A screen the program shows at once is seen as at a wait.
    void presentNow(const model::Screen& screen) override;
    console::Input waitInput(std::optional<double> timeoutSeconds) override;
    // As a page, which draws only while the program waits.
    bool likeAPage = false;
    bool drawsOnlyInWaits() const override { return likeAPage; }
    double monotonicSeconds() override { return clock_; }
    // A beep lasts as long as the console spaces them, so that every
    // refusal a test types is heard; a test of the spacing shortens it.
    void beep() override {
        ++beeps_;
        clock_ += beepSeconds;
    }
    double beepSeconds = console::kBeepSpacingSeconds;
    // Tests make chance known: these values come first, in order; after them
    // the seeded sequence.
    void injectRandom(const std::deque<float>& values) {
        injected_.insert(injected_.end(), values.begin(), values.end());
    }
    // The seeds the game asks for, in turn; seeds given to seedRandom, in order.
    double unforeseeableSeed() override { return nextSeed++; }
    void seedRandom(double seed) override {
        seeds_.push_back(seed);
        chance_.seed(seed);
    }
    double nextSeed = 1;
    const std::vector<double>& seeds() const { return seeds_; }
    float random() override;
    // How many values of chance the game has taken, injected or not.
    int draws() const { return draws_; }
    void startTune(const std::vector<sound::Note>& notes) override;
    double tuneSecondsLeft() override;
    void stopTune() override;

  private:
    struct Event {
        double at;
        console::Input input;
        double stoppedFor = 0;
    };
    void add(Event event);
    console::Input takeDue();

    std::deque<Event> script_;  // kept in order of time
    double clock_ = 0;
    int beeps_ = 0;
    int presents_ = 0;
    std::vector<Tone> tones_;
    std::optional<double> tuneEndsAt_;
    int tuneStops_ = 0;
    model::Screen shown_;
    console::Chance chance_;
    std::deque<float> injected_;
    int draws_ = 0;
    std::vector<double> seeds_;
};

}  // namespace poker

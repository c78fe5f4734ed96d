#pragma once
// The backend of the page: the same seam as the terminal's, with a terminal
// emulator in the page in place of a real terminal. The emulator is fed the
// renderer's bytes as a terminal would be, and what it sends for the keys
// goes through the same key decoder; the tune is the same samples a sound
// card gets, sounded by the page.
//
// A page has one thread, shared with the browser: every wait gives the
// browser its turn until a key comes or the time is up, and nothing here ever
// waits by spinning. What the page can do is reached through BrowserPage, so
// that all of this runs, and is tested, without a browser.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/chance.h"
#include "console/keys/keys.h"
#include "console/model/screen.h"
#include "console/render/renderer.h"

namespace poker::terminal {

// What the page gives the backend: in the WebAssembly build its script, in
// the tests a stand-in.
class BrowserPage {
  public:
    virtual ~BrowserPage();
    // Bytes for the terminal emulator.
    virtual void write(std::string_view bytes) = 0;
    // The bytes the emulator sent for keys since the last call (UTF-8 text
    // and escape sequences, as a terminal sends them).
    virtual std::string takeTyped() = 0;
    // Gives the browser its turn until something is typed or `milliseconds`
    // have passed; without a limit, only typing ends it.
    virtual void waitForTyping(std::optional<double> milliseconds) = 0;
    // The browser's clock that only goes forward.
    virtual double nowMilliseconds() = 0;
    // 32 bits from the browser's own randomness (crypto.getRandomValues).
    virtual std::uint32_t randomBits() = 0;
    // Starts sounding mono 16-bit samples at `rate` per second and returns at
    // once; whatever still sounded stops.
    virtual void startSound(const std::vector<std::int16_t>& samples, int rate) = 0;
    // Seconds until the last sample will have been heard; 0 once it has, or
    // when nothing sounds (never started, stopped, or no sound allowed).
    virtual double soundSecondsLeft() = 0;
    virtual void stopSound() = 0;
};

class BrowserTerminal : public console::Backend {
  public:
    // Takes the emulator over: no wrapping at the last column, the cursor
    // hidden, the screen black until the first frame.
    explicit BrowserTerminal(BrowserPage& page);
    // The last screen stays on the page for the players to see, without the
    // cursor of a field nobody can type in any more.
    ~BrowserTerminal() override;
    BrowserTerminal(const BrowserTerminal&) = delete;
    BrowserTerminal& operator=(const BrowserTerminal&) = delete;

    void present(const model::Screen& screen) override;
    console::Input waitInput(std::optional<double> timeoutSeconds) override;
    bool drawsOnlyInWaits() const override { return true; }
    double monotonicSeconds() override { return page_.nowMilliseconds() / 1000; }
    // The PC's beep, made like the tune: a short square wave.
    void beep() override;
    void startTune(const std::vector<sound::Note>& notes) override;
    double tuneSecondsLeft() override { return page_.soundSecondsLeft(); }
    void stopTune() override { page_.stopSound(); }
    double unforeseeableSeed() override { return page_.randomBits(); }
    void seedRandom(double seed) override { chance_.seed(seed); }
    float random() override { return chance_.next(); }

  private:
    void takeTyped(console::Input& result);
    std::int64_t nowMs();

    BrowserPage& page_;
    keys::KeyDecoder decoder_;
    console::Chance chance_;
    render::Renderer renderer_;  // knows what the emulator shows
};

}  // namespace poker::terminal

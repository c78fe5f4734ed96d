#pragma once
// The backend of the page: the same seam as the terminal's, with a terminal
// emulator in the page in place of a real terminal. The emulator is fed the
// renderer's bytes as a terminal would be, and what it sends for the keys
// goes through the same key decoder.
//
// A page has one thread, shared with the browser: every wait gives the
// browser its turn until a key comes or the time is up, and nothing here ever
// waits by spinning. What the page can do is reached through BrowserPage, so
// that all of this runs, and is tested, without a browser.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/chance.h"
#include "console/keys.h"
#include "console/renderer.h"
#include "console/screen.h"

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
    virtual ClockTime localTime() = 0;
    virtual void beep() = 0;
    // Starts a tone and returns at once.
    virtual void startTone(double hertz, double seconds) = 0;
};

class BrowserTerminal : public Backend {
  public:
    // Takes the emulator over: no wrapping at the last column, the cursor
    // hidden, the screen black until the first frame.
    explicit BrowserTerminal(BrowserPage& page);
    // The last screen stays on the page for the players to see, without the
    // cursor of a field nobody can type in any more.
    ~BrowserTerminal() override;
    BrowserTerminal(const BrowserTerminal&) = delete;
    BrowserTerminal& operator=(const BrowserTerminal&) = delete;

    void present(const Screen& screen) override;
    Input waitInput(std::optional<double> timeoutSeconds) override;
    double monotonicSeconds() override { return page_.nowMilliseconds() / 1000; }
    ClockTime localTime() override { return page_.localTime(); }
    void beep() override { page_.beep(); }
    void startTone(double hertz, double seconds) override { page_.startTone(hertz, seconds); }
    void seedRandom(float seed) override { chance_.seed(seed); }
    float random() override { return chance_.next(); }

  private:
    void takeTyped(Input& result);
    std::int64_t nowMs();

    BrowserPage& page_;
    KeyDecoder decoder_;
    Chance chance_;
    Screen drawn_;  // what the emulator shows
};

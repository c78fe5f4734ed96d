#pragma once
// The page of the tests: what the emulator would send arrives from a script
// at given moments of a virtual clock, every wait moves that clock on at
// once, and everything the backend writes, sounds or waits for is recorded.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/browser_terminal.h"

class ScriptedPage : public BrowserPage {
  public:
    struct Wait {
        double at;                    // when the wait began
        std::optional<double> limit;  // how long it was allowed to last
    };
    struct Tone {
        double at, hertz, seconds;
    };

    // Bytes the emulator sends at virtual time `atMs`.
    void typeAt(double atMs, std::string bytes);

    const std::string& written() const { return written_; }
    const std::vector<Wait>& waits() const { return waits_; }
    const std::vector<Tone>& tones() const { return tones_; }
    int beeps() const { return beeps_; }
    double now() const { return now_; }

    void write(std::string_view bytes) override { written_ += bytes; }
    std::string takeTyped() override;
    // Without a limit and with nothing left to type, throws ScriptExhausted:
    // a page would wait for ever.
    void waitForTyping(std::optional<double> milliseconds) override;
    double nowMilliseconds() override { return now_; }
    ClockTime localTime() override { return {12, 0, static_cast<int>(now_ / 1000) % 60}; }
    void beep() override { ++beeps_; }
    void startTone(double hertz, double seconds) override {
        tones_.push_back({now_, hertz, seconds});
    }

  private:
    struct Typing {
        double at;
        std::string bytes;
    };
    std::deque<Typing> script_;  // kept in order of time
    std::string written_;
    std::vector<Wait> waits_;
    std::vector<Tone> tones_;
    int beeps_ = 0;
    double now_ = 0;
};

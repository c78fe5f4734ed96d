#pragma once
// The page of the tests: what the emulator would send arrives from a script
// at given moments of a virtual clock, every wait moves that clock on at
// once, and everything the backend writes, sounds or waits for is recorded.
// A sound lasts its samples' length on that clock.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "console/terminal/browser_terminal.h"

namespace poker {

class ScriptedPage : public terminal::BrowserPage {
  public:
    struct Wait {
        double at;                    // when the wait began
        std::optional<double> limit;  // how long it was allowed to last
    };
    struct Sound {
        double at;  // when it started
        std::vector<std::int16_t> samples;
        int rate;
    };

    // Bytes the emulator sends at virtual time `atMs`.
    void typeAt(double atMs, std::string bytes);

    const std::string& written() const { return written_; }
    const std::vector<Wait>& waits() const { return waits_; }
    const std::vector<Sound>& sounds() const { return sounds_; }
    int stops() const { return stops_; }
    double now() const { return now_; }
    // How much later than its samples' length a sound is heard: the
    // latency of a sound device.
    double latencyMs = 0;

    void write(std::string_view bytes) override { written_ += bytes; }
    std::string takeTyped() override;
    // Without a limit and with nothing left to type, throws ScriptExhausted:
    // a page would wait for ever.
    void waitForTyping(std::optional<double> milliseconds) override;
    double nowMilliseconds() override { return now_; }
    std::uint32_t randomBits() override { return 0x5eed; }
    void startSound(const std::vector<std::int16_t>& samples, int rate) override {
        sounds_.push_back({now_, samples, rate});
        soundEndsAt_ = now_ + 1000.0 * static_cast<double>(samples.size()) / rate + latencyMs;
    }
    double soundSecondsLeft() override { return std::max(0.0, soundEndsAt_ - now_) / 1000; }
    void stopSound() override {
        ++stops_;
        soundEndsAt_ = 0;
    }

  private:
    struct Typing {
        double at;
        std::string bytes;
    };
    std::deque<Typing> script_;  // kept in order of time
    std::string written_;
    std::vector<Wait> waits_;
    std::vector<Sound> sounds_;
    double soundEndsAt_ = 0;
    int stops_ = 0;
    double now_ = 0;
};

}  // namespace poker

#pragma once
// A program started on a pseudo-terminal of its own, as its controlling
// terminal, seen through an emulator: what the benchmarks time and weigh.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/emulator.h"

namespace poker {

class Session {
  public:
    using Clock = std::chrono::steady_clock;

    Session(const std::filesystem::path& program, const std::vector<std::string>& arguments,
            const std::vector<std::string>& environment, const std::filesystem::path& directory);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const Emulator& emulator() const { return emulator_; }
    pid_t pid() const { return pid_; }

    // Reads until the emulator shows what `shows` looks for, at most for
    // `patience` seconds; whether it did.
    bool waitUntil(const std::function<bool(const Emulator&)>& shows, double patience);
    // Reads until the emulator shows what `shows` looks for; returns the
    // time since exec when it first did.
    double secondsUntil(const std::function<bool(const Emulator&)>& shows, double patience = 30);
    // Types `bytes`, then reads until the emulator shows what `shows` looks
    // for; returns the time since the bytes were written.
    double secondsToShow(const std::string& bytes,
                         const std::function<bool(const Emulator&)>& shows, double patience = 10);
    void type(const std::string& bytes);
    // Whether the program has put its terminal in raw mode (no line editing).
    bool inRawMode() const;

    // Waits for the end, reading meanwhile; the peak resident set in kB.
    long peakKilobytes(double patience = 120);

  private:
    void readSome(int waitMs);

    int master_ = -1;
    pid_t pid_ = -1;
    Emulator emulator_;
    Clock::time_point started_;
};

}  // namespace poker

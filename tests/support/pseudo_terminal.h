#pragma once
// A pseudo-terminal whose far end is a terminal emulator: a thread drains
// everything written to it, and the test looks at the emulator, as a player
// looks at the window.

#include <termios.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "support/emulator.h"

namespace poker {

// What we check on a pseudo-terminal waits for the bytes to come through;
// the limits only keep a broken build from hanging, they time nothing.
inline constexpr std::chrono::seconds kPatience{120};

class Pty {
  public:
    // `utf8` false: the emulator reads one byte per character, as a
    // terminal in an ISO-8859 locale does. `alternateScreen` false: it
    // ignores the alternate screen.
    Pty(int rows, int columns, bool utf8 = true, bool alternateScreen = true);
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    int slave() const { return slave_; }
    Emulator& emulator() { return emulator_; }

    // What the keyboard sends.
    void type(std::string_view bytes);
    // Stops reading what the program writes, as a stalled link does: once
    // the pseudo-terminal is full, its writes wait. `false` reads on.
    void holdOutput(bool held) { held_ = held; }
    void resize(int rows, int columns);

    // Feeds what has arrived to the emulator until `shows` holds, or the
    // patience runs out.
    bool waitUntil(const std::function<bool(const Emulator&)>& shows,
                   std::chrono::milliseconds patience = kPatience);
    // Types `bytes` until `shows` holds. A program that shows a prompt and
    // then takes what was typed before it as not meant for it may, on a busy
    // machine, take a key typed at the prompt's sight for such a one.
    bool typeUntil(std::string_view bytes, const std::function<bool(const Emulator&)>& shows);
    // Every byte that reached the terminal so far.
    std::string received();
    // What the first read of the terminal brought, once something came (or
    // nothing, when the patience ran out): the first write, unless writes
    // followed each other faster than the reading.
    std::string firstRead();

  private:
    void drain();

    int master_ = -1, slave_ = -1;
    Emulator emulator_;
    std::mutex mutex_;
    std::condition_variable more_;
    std::string arrived_;  // not yet fed to the emulator
    std::string received_;
    std::string firstRead_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> held_{false};
    std::thread reader_;
};

termios modesOf(int fd);
bool sameModes(const termios& a, const termios& b);

}  // namespace poker

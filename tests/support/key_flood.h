#pragma once
// Keys typed as fast as a pseudo-terminal takes them, on a thread of their
// own: a flood, as a paste gone wrong or a stuck key sends it.

#include <termios.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "support/pseudo_terminal.h"

namespace poker {

class KeyFlood {
  public:
    // Types `key` over and over, up to `total` bytes or until stopped.
    KeyFlood(Pty& pty, std::size_t total, char key = 'x')
        : pty_(pty), thread_([this, total, key] { run(total, key); }) {}
    ~KeyFlood() { stop(); }
    KeyFlood(const KeyFlood&) = delete;
    KeyFlood& operator=(const KeyFlood&) = delete;

    // What the terminal still holds is thrown away, so that the last write returns.
    void stop() {
        stopping_ = true;
        while (!done_) {
            tcflush(pty_.slave(), TCIFLUSH);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (thread_.joinable()) thread_.join();
    }
    std::size_t typed() const { return typed_; }
    bool finished() const { return done_; }

  private:
    void run(std::size_t total, char key) {
        const std::string chunk(4096, key);
        while (!stopping_ && typed_ < total) {
            pty_.type(chunk);
            typed_ += chunk.size();
        }
        done_ = true;
    }

    Pty& pty_;
    std::atomic<bool> stopping_{false}, done_{false};
    std::atomic<std::size_t> typed_{0};
    std::thread thread_;
};

}  // namespace poker

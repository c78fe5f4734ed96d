#pragma once
// A pseudo-terminal whose far end keeps every byte written to it, cut into
// pieces on demand: a mark written after a piece comes out behind it, in
// order, so each piece holds exactly what was written before the mark.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace poker {

class PtyCapture {
  public:
    // A terminal of that size in raw mode: the bytes arrive as written.
    PtyCapture(int rows, int columns);
    ~PtyCapture();
    PtyCapture(const PtyCapture&) = delete;
    PtyCapture& operator=(const PtyCapture&) = delete;

    int slave() const { return slave_; }
    // Everything written to the slave since the last call.
    std::string take();

  private:
    void drain();

    int master_ = -1, slave_ = -1;
    std::mutex mutex_;
    std::condition_variable more_;
    std::string arrived_;
    std::atomic<bool> stopping_{false};
    std::thread reader_;
};

}  // namespace poker

/*
 * Collects what is written to a pseudo-terminal and hands it out in pieces. A reader thread moves
 * bytes from the master into a shared buffer under a mutex, while take writes a mark to the slave
 * and sleeps until that mark turns up in the buffer. The bytes before it are the piece.
 */
#include "pty_capture.h"

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace poker {

namespace {

// An application string: neither renderer ever writes one.
constexpr std::string_view kMark = "\x1b_cut\x1b\\";

}  // namespace

PtyCapture::PtyCapture(int rows, int columns) {
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
        throw std::runtime_error("openpty");
    termios modes{};
    tcgetattr(slave_, &modes);
    cfmakeraw(&modes);
    tcsetattr(slave_, TCSANOW, &modes);
    // Started last, since the thread uses the master at once.
    reader_ = std::thread([this] { drain(); });
}

PtyCapture::~PtyCapture() {
    // The reader sees the flag within one 20 ms poll, and is joined before the descriptors it
    // polls are closed.
    stopping_ = true;
    reader_.join();
    close(master_);
    close(slave_);
}

std::string PtyCapture::take() {
    if (write(slave_, kMark.data(), kMark.size()) != static_cast<ssize_t>(kMark.size()))
        throw std::runtime_error("write to the pseudo-terminal");
    std::unique_lock lock(mutex_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::size_t at;
    // The whole buffer is searched each time, as a mark may arrive split over two reads; a
    // spurious wake-up only repeats the search.
    while ((at = arrived_.find(kMark)) == std::string::npos) {
        if (more_.wait_until(lock, deadline) == std::cv_status::timeout)
            throw std::runtime_error("the mark never came through the pseudo-terminal");
    }
    std::string piece = arrived_.substr(0, at);
    arrived_.erase(0, at + kMark.size());
    return piece;
}

void PtyCapture::drain() {
    while (!stopping_) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, 20) <= 0) continue;
        char bytes[65536];
        const ssize_t n = read(master_, bytes, sizeof bytes);
        if (n <= 0) continue;
        // The lock is taken after the read, so take is not held up while the thread waits for
        // bytes.
        std::lock_guard lock(mutex_);
        arrived_.append(bytes, static_cast<std::size_t>(n));
        more_.notify_all();
    }
}

}  // namespace poker

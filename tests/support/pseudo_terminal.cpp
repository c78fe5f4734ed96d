/*
 * A reader thread moves the program's output from the master end into buffers guarded by `mutex_`,
 * and the test's thread feeds those bytes to the emulator in `waitUntil`. Between waits, output
 * therefore piles up in `arrived_` without changing the screen. `received_` and `firstRead_` keep
 * their own copies, which feeding leaves alone.
 */
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#if defined(__APPLE__)
#include <util.h>
#else
#include <pty.h>
#endif

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace poker {

Pty::Pty(int rows, int columns, bool utf8, bool alternateScreen)
    : emulator_(rows, columns, utf8, alternateScreen) {
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0)
        throw std::runtime_error("openpty");
    // The programs other tests start must not hold this terminal open.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    // Started last, because `drain` polls `master_` at once.
    reader_ = std::thread([this] { drain(); });
}

Pty::~Pty() {
    stopping_ = true;
    // Joined before the closes, so that `drain` never polls a descriptor number already closed or
    // reused.
    reader_.join();
    close(master_);
    close(slave_);
}

void Pty::type(std::string_view bytes) {
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
}

void Pty::resize(int rows, int columns) {
    winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
    // The kernel sends SIGWINCH to the terminal's foreground process group when the size changes.
    ioctl(master_, TIOCSWINSZ, &size);
    emulator_.resize(rows, columns);
}

bool Pty::waitUntil(const std::function<bool(const Emulator&)>& shows,
                    std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    std::unique_lock lock(mutex_);
    for (;;) {
        emulator_.feed(arrived_);
        arrived_.clear();
        // `shows` runs with `mutex_` held, so it must not call `received` or `firstRead`, which
        // lock it too.
        if (shows(emulator_)) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        // The time limit brings the loop back to its deadline even when no bytes arrive.
        more_.wait_for(lock, std::chrono::milliseconds(100));
    }
}

bool Pty::typeUntil(std::string_view bytes, const std::function<bool(const Emulator&)>& shows) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    do {
        type(bytes);
        // An unanswered key is typed again about every two seconds, so `bytes` may reach the
        // program many times over.
        if (waitUntil(shows, std::chrono::seconds(2))) return true;
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

std::string Pty::received() {
    std::lock_guard lock(mutex_);
    return received_;
}

std::string Pty::firstRead() {
    std::unique_lock lock(mutex_);
    more_.wait_for(lock, kPatience, [this] { return !firstRead_.empty(); });
    return firstRead_;
}

void Pty::drain() {
    while (!stopping_) {
        if (held_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        pollfd fd{master_, POLLIN, 0};
        // Waiting at most 20 ms lets the loop notice `stopping_` and `held_` on a silent terminal.
        if (poll(&fd, 1, 20) <= 0) continue;
        char bytes[4096];
        const ssize_t n = read(master_, bytes, sizeof bytes);
        if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        std::lock_guard lock(mutex_);
        if (firstRead_.empty()) firstRead_.assign(bytes, static_cast<std::size_t>(n));
        arrived_.append(bytes, static_cast<std::size_t>(n));
        received_.append(bytes, static_cast<std::size_t>(n));
        more_.notify_all();
    }
}

termios modesOf(int fd) {
    termios modes{};
    tcgetattr(fd, &modes);
    return modes;
}

bool sameModes(const termios& a, const termios& b) {
    // Compared by field, leaving out padding and the separate speed fields.
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace poker

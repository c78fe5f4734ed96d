/*
 * Sends bytes in a loop of single writes and sleeps in poll only after one is refused with EAGAIN.
 * The caller's view shrinks with each partial write, so after an early return it holds exactly
 * what is still unsent. Deadlines are absolute monotonicMs values, and gSignalState keeps the
 * original flags while O_NONBLOCK is borrowed.
 */
#include "console/terminal/terminal_writes.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "console/terminal/signals.h"

namespace poker::terminal {

std::int64_t monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

ssize_t writeWithoutWaiting(int fd, const char* bytes, std::size_t size) {
    const pid_t foreground = tcgetpgrp(fd);
    const int flags = fcntl(fd, F_GETFL);
    if ((foreground >= 0 && foreground != getpgrp()) || flags < 0 || (flags & O_NONBLOCK) != 0)
        return write(fd, bytes, size);
    // A crash meanwhile puts the flags back before it writes.
    gSignalState.blockingFlags = flags;
    // Raised after the flags are saved and before they change, so whoever sees 1 finds valid flags
    // to restore.
    gSignalState.nonBlockingOurs = 1;
    if (fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) {
        gSignalState.nonBlockingOurs = 0;
        return write(fd, bytes, size);
    }
    const ssize_t written = write(fd, bytes, size);
    // The restoring fcntl may overwrite errno, which writeAsTaken needs to tell EAGAIN from a real
    // failure.
    const int error = errno;
    fcntl(fd, F_SETFL, flags);
    gSignalState.nonBlockingOurs = 0;
    errno = error;
    return written;
}

Written writeAsTaken(int fd, std::string_view& bytes, std::int64_t untilMs, int signalFd) {
    while (!bytes.empty()) {
        const ssize_t n = writeWithoutWaiting(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || errno != EAGAIN) return Written::broken;
        int waitMs = -1;
        if (untilMs >= 0) {
            const std::int64_t left = untilMs - monotonicMs();
            if (left <= 0) return Written::late;
            waitMs = static_cast<int>(std::min<std::int64_t>(left, INT_MAX));
        }
        pollfd fds[2] = {{fd, POLLOUT, 0}, {signalFd, POLLIN, 0}};
        if (poll(fds, signalFd >= 0 ? 2 : 1, waitMs) < 0 && errno != EINTR) return Written::broken;
        // The signal wins even if the terminal is ready too. After a timeout, one more write is
        // tried before the deadline check returns late.
        if (signalFd >= 0 && (fds[1].revents & POLLIN) != 0) return Written::signal;
        if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return Written::broken;
    }
    return Written::all;
}

// A negative untilMs does not mean "no limit" here: the wait ends at once.
void drainWithin(int fd, std::int64_t untilMs) {
    int queued = 0;
    while (ioctl(fd, TIOCOUTQ, &queued) == 0 && queued > 0 && monotonicMs() < untilMs)
        poll(nullptr, 0, 5);
}

}  // namespace poker::terminal

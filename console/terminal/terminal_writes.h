#pragma once
// Writes to the terminal that never wait inside the write: a terminal that
// stops reading (a stalled link, one held by its flow control) must keep no
// signal waiting. Everything here is async-signal-safe, for the crash handler
// hands the terminal back with it too.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace poker::terminal {

// How long the terminal is given to take the bytes that hand it back once
// the program is ending by a signal: a terminal that reads nothing must not
// keep it from ending.
inline constexpr std::int64_t kHandBackMs = 250;

// Milliseconds on the monotonic clock.
std::int64_t monotonicMs();

// One write that never waits for the terminal: O_NONBLOCK is set for it
// alone and cleared at once, because the flag belongs to the open file, which
// the shell and every other process on the terminal share with us. In the
// background the write stays an ordinary one, for job control may stop us in
// it, and the terminal must not stay non-blocking meanwhile.
ssize_t writeWithoutWaiting(int fd, const char* bytes, std::size_t size);

enum class Written { all, broken, late, signal };

// Writes `bytes` as the terminal `fd` takes them, taking what went out off
// their front. While it takes nothing, waits in poll for it and for the
// signal pipe `signalFd` (-1: none), up to `untilMs` on the monotonic clock
// (-1: no limit), and says which came first.
Written writeAsTaken(int fd, std::string_view& bytes, std::int64_t untilMs, int signalFd);

// Waits until the terminal's driver has sent what it holds for `fd`, as
// TCSADRAIN would, but not past `untilMs`.
void drainWithin(int fd, std::int64_t untilMs);

}  // namespace poker::terminal

#include "rankings/ranking_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace {

constexpr std::string_view kDiskFull = "Disco pieno";
constexpr std::string_view kAccess = "Errore di accesso al percorso di ricerca del file";
constexpr std::string_view kLocked = "Permesso negato";
constexpr std::string_view kNotReady = "Disco non pronto";
constexpr std::string_view kBadMedium = "Errore di supporto del disco";
constexpr std::string_view kDeviceError = "Errore di I/O su periferica";

// What the players are told for each way the file can fail. The game takes
// no lock itself, so the lock errors can only come from another program
// holding one. Anything not listed is a failure of the device.
struct ErrorMessage {
    int error;
    std::string_view message;
};
constexpr ErrorMessage kErrorMessages[] = {
    // the disk (or the user's share of it) cannot take the write in full
    {ENOSPC, kDiskFull},
    {EDQUOT, kDiskFull},
    {EFBIG, kDiskFull},
    // the system refuses access: permissions, a read-only file or file
    // system, something that is not a plain file in its place, no way to it
    {EACCES, kAccess},
    {EPERM, kAccess},
    {EROFS, kAccess},
    {EISDIR, kAccess},
    {ENOENT, kAccess},
    {ENOTDIR, kAccess},
    {EBADF, kAccess},
    {ELOOP, kAccess},
    {ENAMETOOLONG, kAccess},
    // a part of the file locked by another program (EWOULDBLOCK is EAGAIN here)
    {EAGAIN, kLocked},
    {EWOULDBLOCK, kLocked},
    {EDEADLK, kLocked},
    {ENOLCK, kLocked},
    {EBUSY, kLocked},
    {ETXTBSY, kLocked},
    // the device is not there or not ready
    {ENXIO, kNotReady},
    {ENODEV, kNotReady},
    {ENOMEDIUM, kNotReady},
    // the medium in it cannot be used
    {EMEDIUMTYPE, kBadMedium},
};

[[noreturn]] void fail(Console& console, int error) {
    for (const ErrorMessage& entry : kErrorMessages)
        if (entry.error == error) console.fatalError(entry.message);
    console.fatalError(kDeviceError);
}

std::string pathOf(const GameState& state) {
    return (state.rankingDirectory / state.rankingFileName).string();
}

int openRetrying(const std::string& path, int flags) {
    int fd;
    do fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Reads up to `size` bytes at `offset`, fewer only where the file ends.
std::size_t readAt(Console& console, int fd, char* data, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got =
            ::pread(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail(console, errno);
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void writeAt(Console& console, int fd, const char* data, std::size_t size, off_t offset) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put =
            ::pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) fail(console, errno);
        if (put == 0) fail(console, ENOSPC);  // nothing taken and no reason given: the disk is full
        done += static_cast<std::size_t>(put);
    }
}

// The text in a field of `width` bytes: from its start, blanks after it, cut at the width.
void putField(std::string& record, std::size_t at, std::size_t width, const std::string& text) {
    for (std::size_t i = 0; i < width; ++i) record[at + i] = i < text.size() ? text[i] : ' ';
}

}  // namespace

void loadRanking(GameState& state, Console& console) {
    closeRanking(state);
    const std::string path = pathOf(state);
    // Never O_TRUNC: whatever is in the file stays until the first save
    // rewrites the first 130 bytes. A file we may only read still loads (the
    // first save reports it); one we may only write cannot be loaded at all,
    // and refusing it here keeps a later save from overwriting what we never read.
    int fd = openRetrying(path, O_RDWR | O_CREAT);
    const int firstError = errno;
    bool readable = true;
    if (fd < 0) {
        fd = openRetrying(path, O_WRONLY);
        readable = false;
    }
    if (fd < 0) {
        fd = openRetrying(path, O_RDONLY);
        readable = true;
    }
    if (fd < 0) fail(console, firstError);
    state.rankingFd = fd;
    if (!readable) fail(console, EACCES);

    for (int rank = 1; rank <= kRanks; ++rank) {
        std::string record(kRecordBytes, '\0');
        readAt(console, fd, record.data(), record.size(),
               static_cast<off_t>(kRecordBytes) * (rank - 1));
        state.ranking[rank].entryName = record.substr(0, kNameBytes);
        state.ranking[rank].scoreText = record.substr(kNameBytes, kScoreBytes);
    }
}

void saveRanking(GameState& state, Console& console) {
    for (int rank = 1; rank <= kRanks; ++rank) {
        std::string record(kRecordBytes, ' ');
        putField(record, 0, kNameBytes, state.ranking[rank].entryName);
        putField(record, kNameBytes, kScoreBytes, state.ranking[rank].scoreText);
        writeAt(console, state.rankingFd, record.data(), record.size(),
                static_cast<off_t>(kRecordBytes) * (rank - 1));
    }
    // The ranking waits for Enter next, maybe for ever: make sure what is on
    // the screen is also on the disk. Devices and some file systems cannot sync.
    int synced;
    do synced = ::fdatasync(state.rankingFd);
    while (synced != 0 && errno == EINTR);
    if (synced != 0 && errno != EINVAL && errno != EROFS) fail(console, errno);
}

void closeRanking(GameState& state) {
    if (state.rankingFd < 0) return;
    ::close(state.rankingFd);
    state.rankingFd = -1;
}

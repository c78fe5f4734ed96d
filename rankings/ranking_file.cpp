#include "rankings/ranking_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <string_view>
#include <vector>

#include "rankings/merge.h"

namespace poker {

namespace {

constexpr std::string_view kDiskFull = "Disco pieno";
constexpr std::string_view kAccess = "Errore di accesso al percorso di ricerca del file";
constexpr std::string_view kLocked = "Permesso negato";
constexpr std::string_view kNotReady = "Disco non pronto";
constexpr std::string_view kBadMedium = "Errore di supporto del disco";
constexpr std::string_view kDeviceError = "Errore di I/O su periferica";

// What the players are told for each way the file can fail. Anything not
// listed is a failure of the device.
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
    // a part of the file locked by another program, or by another run of the
    // game for longer than we wait (EWOULDBLOCK is EAGAIN here)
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

// The players are told the message; after it, once the terminal is handed
// back, the system's reason, or ours where the system gave none.
[[noreturn]] void fail(console::Console& console, int error, std::string_view reason = {}) {
    const std::string why = reason.empty() ? std::strerror(error) : std::string(reason);
    for (const ErrorMessage& entry : kErrorMessages)
        if (entry.error == error) console.fatalError(entry.message, why);
    console.fatalError(kDeviceError, why);
}

// What a failure of the file adds to its message: the file's name and the
// reason, as ": SCHIAPPE.YAT (Permission denied)".
void nameTheFile(console::ProgramExit& exit, const GameState& state) {
    if (exit.kind == console::ProgramExit::Kind::fatal && !exit.detail.empty())
        exit.detail = ": " + state.rankingFileName + " (" + exit.detail + ")";
}

// Something other than a file where the ranking should be, in a few words.
std::string_view notAFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// The entry a ranking's name finally leads to: the directory that holds it
// and its name there, found one name at a time from the ranking's directory,
// with every symbolic link on the way read by us rather than by the system.
// A link is followed only where the kernel's rule for protected symlinks
// would follow it, whether or not that rule is switched on here: in a
// sticky directory that everyone may write to (like /tmp), a link that
// neither the player nor the directory's owner made is refused, so that
// another user cannot send our reads and writes to a file of ours. Links
// found this way are never followed by the system afterwards, so none can be
// put in their place meanwhile.
struct Place {
    OwnedFile directory;
    std::string name;
    // Whether a link led here, and whether every link that did was made by
    // the player or by the owner of the directory it stands in.
    bool throughLink = false;
    bool linksOwnedNearby = true;
};

// The same bound the kernel sets on the links of one path.
constexpr int kMostLinks = 40;

bool kernelFollows(const struct stat& directory, const struct stat& link) {
    if (link.st_uid == ::geteuid()) return true;
    constexpr mode_t shared = S_ISVTX | S_IWOTH;
    if ((directory.st_mode & shared) != shared) return true;
    return link.st_uid == directory.st_uid;
}

int openPath(int at, const char* name, int flags) {
    int fd;
    do fd = ::openat(at, name, flags | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Puts the names of `path` in front of those still to walk. A path ending in
// "/" must name a directory, as the kernel has it: a final "." says so.
void pushNames(std::deque<std::string>& names, const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (parts.empty() || path.back() == '/') parts.emplace_back(".");
    names.insert(names.begin(), parts.begin(), parts.end());
}

// Fills `place`; 0, or the reason there is no such place.
int locate(const std::filesystem::path& directory, const std::string& fileName, Place& place) {
    place.directory = OwnedFile(openPath(AT_FDCWD, directory.c_str(), O_PATH | O_DIRECTORY));
    if (!place.directory.isOpen()) return errno;
    std::deque<std::string> names;
    pushNames(names, fileName);
    int links = 0;
    std::string name;
    while (true) {
        name = std::move(names.front());
        names.pop_front();
        const bool last = names.empty();
        if (name == "." && !last) continue;
        OwnedFile entry(openPath(place.directory.get(), name.c_str(), O_PATH | O_NOFOLLOW));
        if (!entry.isOpen()) {
            // A missing file is made by the open; a missing directory is an error.
            if (errno == ENOENT && last) break;
            return errno;
        }
        struct stat found {};
        if (::fstat(entry.get(), &found) != 0) return errno;
        if (S_ISLNK(found.st_mode)) {
            struct stat holder {};
            if (::fstat(place.directory.get(), &holder) != 0) return errno;
            if (++links > kMostLinks) return ELOOP;
            if (!kernelFollows(holder, found)) return EACCES;
            place.throughLink = true;
            if (found.st_uid != ::geteuid() && found.st_uid != holder.st_uid)
                place.linksOwnedNearby = false;
            std::string target(PATH_MAX, '\0');
            const ssize_t length = ::readlinkat(entry.get(), "", target.data(), target.size());
            if (length < 0) return errno;
            if (length == 0) return ENOENT;
            if (static_cast<std::size_t>(length) >= target.size()) return ENAMETOOLONG;
            target.resize(static_cast<std::size_t>(length));
            if (target.front() == '/') {
                place.directory = OwnedFile(openPath(AT_FDCWD, "/", O_PATH | O_DIRECTORY));
                if (!place.directory.isOpen()) return errno;
            }
            pushNames(names, target);
            continue;
        }
        if (last) break;
        if (!S_ISDIR(found.st_mode)) return ENOTDIR;
        place.directory = std::move(entry);
    }
    place.name = std::move(name);
    return 0;
}
// The ranking's own entry, never as a link (one put there since we looked is
// refused). Never blocks: a FIFO without a partner would otherwise keep the
// open waiting for ever, deaf to every key. O_NOCTTY, because a terminal in
// the file's place must not become ours.
int openEntry(const Place& place, int flags) {
    return openPath(place.directory.get(), place.name.c_str(),
                    flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
}

// A ranking is kept in a file, or read from and written to a device (the
// null device, a full-disk device); anything else in its place (a FIFO, a
// socket, a directory) could block us or never hold a table.
bool mayHoldRanking(mode_t mode) {
    return S_ISREG(mode) || S_ISCHR(mode);
}

// Holds the lock on the table's 130 bytes from construction to destruction,
// on every way out. The lock is advisory and belongs to the open file, so it
// keeps other runs of the game out, not this one. It is taken by polling:
// the wait must have a bound, and timing it with a signal would mean one of
// the kind that ends the program.
class TableLock {
  public:
    TableLock(console::Console& console, int fd, short type) : fd_(fd) {
        double waited = 0;
        double step = 0.001;
        while (!set(type)) {
            if (errno == EINTR) continue;
            // A file system without such locks is used as earlier versions
            // of the game used every file: without one.
            if (errno == EINVAL || errno == ENOLCK || errno == EOPNOTSUPP) return;
            if (errno != EAGAIN && errno != EACCES) fail(console, errno);
            if (waited >= kLockPatienceSeconds) fail(console, EAGAIN);
            console.delay(step);
            waited += step;
            step = std::min(step * 2, 0.05);
        }
        held_ = true;
    }
    ~TableLock() {
        if (held_) set(F_UNLCK);
    }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

  private:
    bool set(short type) const {
        struct flock lock {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0;
        lock.l_len = kTableBytes;
        return ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
    }

    int fd_;
    bool held_ = false;
};

// The table's bytes as they are now; where the file ends before them, zero bytes.
std::string readTable(console::Console& console, int fd) {
    std::string bytes(kTableBytes, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail(console, errno);
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

// A write past the file-size limit must fail with EFBIG, which is reported
// like a full disk, not end the program by its signal: ignored while we
// write, whatever the console does with it.
class FileSizeSignalIgnored {
  public:
    FileSizeSignalIgnored() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGXFSZ, &ignore, &previous_);
    }
    ~FileSizeSignalIgnored() { ::sigaction(SIGXFSZ, &previous_, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

  private:
    struct sigaction previous_ {};
};

// After a write of a file cut off `done` bytes in: the record it cut gets its
// old bytes back, and the file its old length if the write grew it, so that
// every record is wholly new or wholly old. `old` is the table as it was,
// `oldSize` how long the file was. Whatever fails here, the reason the write
// stopped is still what the players are told.
void putBackCutRecord(int fd, std::size_t done, const std::string& old, off_t oldSize) {
    const std::size_t start = done - done % kRecordBytes;
    if (start == done) return;
    const std::size_t oldEnd = static_cast<std::size_t>(std::max<off_t>(oldSize, 0));
    for (std::size_t at = start; at < std::min(done, oldEnd);) {
        const ssize_t put =
            ::pwrite(fd, old.data() + at, std::min(done, oldEnd) - at, static_cast<off_t>(at));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        at += static_cast<std::size_t>(put);
    }
    if (oldEnd < done) {
        int cut;
        do cut = ::ftruncate(fd, static_cast<off_t>(std::max(oldEnd, start)));
        while (cut != 0 && errno == EINTR);
    }
}

// One write for the whole table, so no signal can stop a save between two
// records. Should the system take only part of it, the rest is offered again
// and the reason it is refused is what the players are told; `old`, the
// table the file held, mends a record the refusal cut.
void writeTable(console::Console& console, int fd, const std::string& bytes,
                const std::string& old) {
    struct stat before {};
    if (::fstat(fd, &before) != 0) fail(console, errno);
    const FileSizeSignalIgnored quiet;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // nothing taken and no reason given: the disk is full
            const int error = put < 0 ? errno : ENOSPC;
            if (S_ISREG(before.st_mode)) putBackCutRecord(fd, done, old, before.st_size);
            fail(console, error);
        }
        done += static_cast<std::size_t>(put);
    }
}

// The ranking waits for Enter next, maybe for ever: make sure what is on the
// screen is also on the disk. Devices and some file systems cannot sync.
void sync(console::Console& console, int fd) {
    int synced;
    do synced = ::fsync(fd);
    while (synced != 0 && errno == EINTR);
    if (synced != 0 && errno != EINVAL && errno != EROFS) fail(console, errno);
}

// The text in a field of `width` bytes: from its start, blanks after it, cut at the width.
void putField(std::string& record, std::size_t at, std::size_t width, const std::string& text) {
    for (std::size_t i = 0; i < width; ++i) record[at + i] = i < text.size() ? text[i] : ' ';
}

// Entries carry no identity in the file, so the entries of this run's last
// game are found again in another run's table by their name and score.
void carryMarkers(const RankingTable& from, RankingTable& to) {
    const std::string before = recordsOf(from);
    const std::string after = recordsOf(to);
    const auto record = [](const std::string& bytes, int rank) {
        return std::string_view(bytes).substr(static_cast<std::size_t>(kRecordBytes) * (rank - 1),
                                              kRecordBytes);
    };
    for (int rank = 1; rank <= kRanks; ++rank) {
        if (from[rank].marker.empty()) continue;
        for (int other = 1; other <= kRanks; ++other) {
            if (to[other].marker.empty() && record(after, other) == record(before, rank)) {
                to[other].marker = from[rank].marker;
                break;
            }
        }
    }
}

}  // namespace

std::string recordsOf(const RankingTable& ranking) {
    std::string bytes(kTableBytes, ' ');
    for (int rank = 1; rank <= kRanks; ++rank) {
        const std::size_t at = static_cast<std::size_t>(kRecordBytes) * (rank - 1);
        putField(bytes, at, kNameBytes, ranking[rank].entryName);
        putField(bytes, at + kNameBytes, kScoreBytes, ranking[rank].scoreText);
    }
    return bytes;
}

RankingTable tableOf(std::string_view records) {
    std::string bytes(records.substr(0, kTableBytes));
    bytes.resize(kTableBytes, '\0');
    RankingTable ranking;
    for (int rank = 1; rank <= kRanks; ++rank) {
        const std::size_t at = static_cast<std::size_t>(kRecordBytes) * (rank - 1);
        ranking[rank].entryName = bytes.substr(at, kNameBytes);
        ranking[rank].scoreText = bytes.substr(at + kNameBytes, kScoreBytes);
    }
    return ranking;
}

void loadRanking(GameState& state, console::Console& console) try {
    closeRanking(state);
    Place place;
    if (const int error = locate(state.rankingDirectory, state.rankingFileName, place); error != 0)
        fail(console, error);
    // Never O_TRUNC: whatever is in the file stays until the first save
    // rewrites the first 130 bytes. A file we may only read still loads (the
    // first save reports it); one we may only write cannot be loaded at all,
    // and refusing it here keeps a later save from overwriting what we never read.
    // A link that leads nowhere makes no file at its end: whoever made it
    // chose that name, not the player.
    const int create = place.throughLink ? 0 : O_CREAT;
    int fd = openEntry(place, O_RDWR | create);
    const int firstError = errno;
    bool readable = true;
    if (fd < 0) {
        fd = openEntry(place, O_WRONLY);
        readable = false;
    }
    if (fd < 0) {
        fd = openEntry(place, O_RDONLY);
        readable = true;
    }
    if (fd < 0) {
        // What cannot be opened at all may still be something no ranking
        // could be kept in (a socket, a FIFO nobody may read), which is a
        // matter of access, not of a device.
        struct stat there {};
        if (::fstatat(place.directory.get(), place.name.c_str(), &there, AT_SYMLINK_NOFOLLOW) ==
                0 &&
            !mayHoldRanking(there.st_mode))
            fail(console, EACCES, notAFile(there.st_mode));
        fail(console, firstError);
    }
    state.rankingFile = OwnedFile(fd);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) fail(console, errno);
    if (!mayHoldRanking(opened.st_mode)) fail(console, EACCES, notAFile(opened.st_mode));
    // A device takes our writes as they come, so none is written to through
    // a link that someone else may have put there.
    if (S_ISCHR(opened.st_mode) && !place.linksOwnedNearby)
        fail(console, EACCES, "a device behind another user's link");
    // From here on reads and writes wait for the file as they always did.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) fail(console, errno);
    if (!readable) fail(console, EACCES, std::strerror(firstError));
    // A file we may only read is refused at its first save, for the reason
    // it could not be opened for writing.
    state.rankingReadOnlyBecause = (flags & O_ACCMODE) == O_RDONLY ? firstError : 0;

    // Read under the lock, so that another run's save is never seen half made.
    const TableLock lock(console, fd, F_RDLCK);
    state.rankingOnDisk = readTable(console, fd);
    const RankingTable loaded = tableOf(state.rankingOnDisk);
    for (int rank = 1; rank <= kRanks; ++rank) {
        state.ranking[rank].entryName = loaded[rank].entryName;
        state.ranking[rank].scoreText = loaded[rank].scoreText;
    }
} catch (console::ProgramExit& exit) {
    nameTheFile(exit, state);
    throw;
}

void saveRanking(GameState& state, console::Console& console,
                 const std::function<void()>& tableChanged) try {
    if (state.rankingReadOnlyBecause != 0)
        fail(console, EACCES, std::strerror(state.rankingReadOnlyBecause));
    const int fd = state.rankingFile.get();
    const TableLock lock(console, fd, F_WRLCK);
    const std::string onDisk = readTable(console, fd);
    if (onDisk != state.rankingOnDisk) {
        // Another run saved since we last looked: its entries stay, and the
        // game just played, which no save has written, joins them.
        RankingTable fresh = tableOf(onDisk);
        if (state.rankingTotalsPending)
            mergeTotals(fresh, state);
        else
            carryMarkers(state.ranking, fresh);
        const bool changed = fresh != state.ranking;
        state.ranking = fresh;
        if (changed && tableChanged) tableChanged();
    }
    const std::string bytes = recordsOf(state.ranking);
    writeTable(console, fd, bytes, onDisk);
    sync(console, fd);
    state.rankingOnDisk = bytes;
    state.rankingTotalsPending = false;
} catch (console::ProgramExit& exit) {
    nameTheFile(exit, state);
    throw;
}

void closeRanking(GameState& state) {
    state.rankingFile.close();
}

}  // namespace poker

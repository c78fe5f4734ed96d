#include "rankings/locked_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "rankings/file_errors.h"
#include "rankings/records.h"

namespace poker {

TableLock::TableLock(console::Console& console, int fd, short type) : fd_(fd) {
    double waited = 0;
    double step = 0.001;
    while (!set(type)) {
        if (errno == EINTR) continue;
        // A file system without such locks is used as earlier versions
        // of the game used every file: without one.
        if (errno == EINVAL || errno == ENOLCK || errno == EOPNOTSUPP) return;
        if (errno != EAGAIN && errno != EACCES) failOnRankingFile(console, errno);
        if (waited >= kLockPatienceSeconds) failOnRankingFile(console, EAGAIN);
        console.delay(step);
        waited += step;
        step = std::min(step * 2, 0.05);
    }
    held_ = true;
}

TableLock::~TableLock() {
    if (held_) set(F_UNLCK);
}

bool TableLock::set(short type) const {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = kTableBytes;
    return ::fcntl(fd_, F_OFD_SETLK, &lock) == 0;
}

std::string readTable(console::Console& console, int fd) {
    std::string bytes(kTableBytes, '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) failOnRankingFile(console, errno);
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

namespace {

// After a write of the table cut off `done` bytes in: the file gets back the
// table it held, `old`, and its old length, `oldSize`, if the write grew it.
// A table half new and half old would mix two rankings, and could lose an
// entry that moved down in the new one. Only bytes the write reached are put
// back, so the limit that stopped it does not stop this. Whatever fails here,
// the reason the write stopped is still what the players are told.
void putBackOldTable(int fd, std::size_t done, const std::string& old, off_t oldSize) {
    const std::size_t oldEnd = static_cast<std::size_t>(std::max<off_t>(oldSize, 0));
    const std::size_t end = std::min(done, oldEnd);
    for (std::size_t at = 0; at < end;) {
        const ssize_t put = ::pwrite(fd, old.data() + at, end - at, static_cast<off_t>(at));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return;
        at += static_cast<std::size_t>(put);
    }
    if (oldEnd < done) {
        int cut;
        do cut = ::ftruncate(fd, static_cast<off_t>(oldEnd));
        while (cut != 0 && errno == EINTR);
    }
}

}  // namespace

void writeTable(console::Console& console, int fd, const std::string& bytes,
                const std::string& old) {
    struct stat before {};
    if (::fstat(fd, &before) != 0) failOnRankingFile(console, errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            // nothing taken and no reason given: the disk is full
            const int error = put < 0 ? errno : ENOSPC;
            if (S_ISREG(before.st_mode)) putBackOldTable(fd, done, old, before.st_size);
            failOnRankingFile(console, error);
        }
        done += static_cast<std::size_t>(put);
    }
}

void syncTable(console::Console& console, int fd) {
    int synced;
    do synced = ::fsync(fd);
    while (synced != 0 && errno == EINTR);
    if (synced != 0 && errno != EINVAL && errno != EROFS) failOnRankingFile(console, errno);
}

}  // namespace poker

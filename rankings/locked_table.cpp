#include "rankings/locked_table.h"

#include <fcntl.h>
#include <signal.h>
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

}  // namespace

void writeTable(console::Console& console, int fd, const std::string& bytes,
                const std::string& old) {
    struct stat before {};
    if (::fstat(fd, &before) != 0) failOnRankingFile(console, errno);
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

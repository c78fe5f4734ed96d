#include "rankings/ranking_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "rankings/file_errors.h"
#include "rankings/link_safe_path.h"
#include "rankings/locked_table.h"
#include "rankings/merge.h"

namespace poker {

namespace {

// Something other than a file where the ranking should be, in a few words.
std::string_view notAFile(mode_t mode) {
    if (S_ISDIR(mode)) return kADirectory;
    if (S_ISFIFO(mode)) return kAFifo;
    if (S_ISSOCK(mode)) return kASocket;
    return kNotAFile;
}

// A ranking is kept in a file, or read from and written to a device (the
// null device, a full-disk device); anything else in its place (a FIFO, a
// socket, a directory) could block us or never hold a table.
bool mayHoldRanking(mode_t mode) {
    return S_ISREG(mode) || S_ISCHR(mode);
}

}  // namespace

void loadRanking(GameState& state, RankingFile& file, console::Console& console) try {
    closeRanking(file);
    Place place;
    if (const int error = locate(file.directory, file.name, place); error != 0)
        failOnRankingFile(console, error);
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
            failOnRankingFile(console, EACCES, notAFile(there.st_mode));
        failOnRankingFile(console, firstError);
    }
    file.descriptor = OwnedFile(fd);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) failOnRankingFile(console, errno);
    if (!mayHoldRanking(opened.st_mode))
        failOnRankingFile(console, EACCES, notAFile(opened.st_mode));
    // Judged by the file now open, so that nothing put in its place since
    // the walk can pass for it.
    if (const std::string_view refused = refusedTarget(place, opened); !refused.empty())
        failOnRankingFile(console, EACCES, refused);
    // From here on reads and writes wait for the file as they always did.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        failOnRankingFile(console, errno);
    if (!readable) failOnRankingFile(console, EACCES, reasonFor(firstError));
    // A file we may only read is refused at its first save, for the reason
    // it could not be opened for writing: "sola lettura", where that is
    // what the system's refusal meant.
    file.readOnlyBecause = (flags & O_ACCMODE) == O_RDONLY ? firstError : 0;

    // Read under the lock, so that another run's save is never seen half made.
    const TableLock lock(console, fd, F_RDLCK);
    file.onDisk = readTable(console, fd);
    const RankingTable loaded = tableOf(file.onDisk);
    for (int rank = 1; rank <= kRanks; ++rank) {
        state.ranking[rank].entryName = loaded[rank].entryName;
        state.ranking[rank].scoreText = loaded[rank].scoreText;
    }
} catch (console::ProgramExit& exit) {
    nameTheFile(exit, file.name);
    throw;
}

void saveRanking(GameState& state, RankingFile& file, console::Console& console,
                 const std::function<void()>& tableChanged) try {
    if (file.readOnlyBecause != 0)
        failOnRankingFile(console, EACCES,
                          file.readOnlyBecause == EACCES ? std::string(kReadOnly)
                                                         : reasonFor(file.readOnlyBecause));
    const int fd = file.descriptor.get();
    const TableLock lock(console, fd, F_WRLCK);
    const std::string onDisk = readTable(console, fd);
    if (onDisk != file.onDisk) {
        // Another run saved since we last looked.
        RankingTable fresh =
            mergeIntoSaved(tableOf(onDisk), state.ranking, state, file.totalsPending);
        const bool changed = fresh != state.ranking;
        state.ranking = fresh;
        if (changed && tableChanged) tableChanged();
    }
    const std::string bytes = recordsOf(state.ranking);
    writeTable(console, fd, bytes, onDisk);
    syncTable(console, fd);
    file.onDisk = bytes;
    file.totalsPending = false;
} catch (console::ProgramExit& exit) {
    nameTheFile(exit, file.name);
    throw;
}

void closeRanking(RankingFile& file) {
    file.descriptor.close();
}

}  // namespace poker

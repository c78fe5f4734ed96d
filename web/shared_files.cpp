// The ranking files of the page, shared by every tab of the browser.
//
// The program shares its ranking files with other runs as in a terminal: it
// takes the file system's lock on the table around each read and each save
// (fcntl with F_OFD_SETLK), reads the table again once it holds the lock, and
// syncs the file before it lets go. Emscripten's files live in the memory of
// one tab and have neither locks nor a disk, so for the ranking files those
// two calls are made real here; the linker hands the program's fcntl and
// fsync to the functions below (web/CMakeLists.txt). Taking the lock takes
// the browser's Web Lock of that file and then copies the file from
// IndexedDB, where every tab keeps it, so that the read under the lock sees
// what the other tabs saved; fsync copies the file to IndexedDB and returns
// once IndexedDB has it. The page does both (web/page.js, lockFile and
// keepFile); every other call goes on to the C library.

#include <emscripten.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>

extern "C" int __real_fcntl(int fd, int command, ...);
extern "C" int __real_fsync(int fd);
extern "C" int __wrap_fcntl(int fd, int command, ...);
extern "C" int __wrap_fsync(int fd);

namespace {

// The page's answers, as web/page.js numbers them.
enum PageAnswer : int { kDone = 0, kNotShared = 1, kBusy = 2, kFailed = 3, kFull = 4 };

// The program sleeps in these (Asyncify) while the page waits for the lock
// and for IndexedDB; its other tabs go on meanwhile.
EM_ASYNC_JS(int, pageLockFile, (int fd, int type), {
    const stream = FS.getStream(fd);
    return await Module.page.lockFile(stream ? stream.path : "", type);
});
EM_ASYNC_JS(int, pageKeepFile, (int fd), {
    const stream = FS.getStream(fd);
    return await Module.page.keepFile(stream ? stream.path : "");
});

// The page's answer as the C library would give it: 0, or -1 and errno. A
// lock another tab holds is busy as a lock another process holds; IndexedDB
// out of room is a full disk, any other failure of it one of the device.
int asCall(int answer) {
    if (answer == kDone) return 0;
    errno = answer == kBusy ? EAGAIN : answer == kFull ? ENOSPC : EIO;
    return -1;
}

}  // namespace

extern "C" int __wrap_fcntl(int fd, int command, ...) {
    // Every command takes one argument or none; the C library reads it so too.
    va_list arguments;
    va_start(arguments, command);
    const unsigned long argument = va_arg(arguments, unsigned long);
    va_end(arguments);
    if (command == F_OFD_SETLK) {
        const auto* lock = reinterpret_cast<const struct flock*>(argument);
        if (const int answer = pageLockFile(fd, lock->l_type); answer != kNotShared)
            return asCall(answer);
    }
    return __real_fcntl(fd, command, argument);
}

extern "C" int __wrap_fsync(int fd) {
    if (const int answer = pageKeepFile(fd); answer != kNotShared) return asCall(answer);
    return __real_fsync(fd);
}

// Preloaded into the real program by one test: the program stops itself at
// its first fsync, which is inside its first save, while it holds the lock on
// the ranking file. A stop at any other moment would have to be aimed at a
// window of milliseconds; this one is certain. The product knows nothing of it.

#include <dlfcn.h>
#include <signal.h>

extern "C" int fsync(int fd) {
    static bool stopped = false;
    if (!stopped) {
        stopped = true;
        raise(SIGSTOP);
    }
    using Fsync = int (*)(int);
    static const auto real = reinterpret_cast<Fsync>(dlsym(RTLD_NEXT, "fsync"));
    return real(fd);
}

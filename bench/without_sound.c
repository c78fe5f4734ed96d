/* Preloaded into the game by the memory benchmark: the sound library is not
 * found, as on a machine without it, so that the game's memory is measured
 * beside a replay that plays no sound either. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <string.h>

void* dlopen(const char* file, int mode) {
    static void* (*next)(const char*, int);
    if (file && strstr(file, "libasound")) return NULL;
    if (!next) {
        /* POSIX's way of turning dlsym's answer into a function pointer. */
        void* found = dlsym(RTLD_NEXT, "dlopen");
        memcpy(&next, &found, sizeof next);
    }
    return next(file, mode);
}

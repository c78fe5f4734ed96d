/* What a key's echo costs at the least: a C program in raw mode that writes
 * back every byte it reads, at once. What the game's echo in a field is
 * measured against. */
#define _DEFAULT_SOURCE
#include <termios.h>
#include <unistd.h>

int main(void) {
    struct termios saved, raw;
    if (tcgetattr(0, &saved) != 0) return 1;
    raw = saved;
    cfmakeraw(&raw);
    raw.c_lflag |= ISIG;
    tcsetattr(0, TCSANOW, &raw);
    char bytes[256];
    for (;;) {
        const ssize_t n = read(0, bytes, sizeof bytes);
        if (n <= 0 || write(1, bytes, (size_t)n) != n) break;
    }
    tcsetattr(0, TCSANOW, &saved);
    return 0;
}

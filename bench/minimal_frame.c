/* The least a program can do to show its first frame: raw mode, the modes
 * the game enters, one whole red frame in one write; then it waits for a key
 * and hands the terminal back. What the game's start-up is measured against. */
#define _DEFAULT_SOURCE
#include <string.h>
#include <termios.h>
#include <unistd.h>

int main(void) {
    struct termios saved, raw;
    if (tcgetattr(0, &saved) != 0) return 1;
    raw = saved;
    cfmakeraw(&raw);
    raw.c_lflag |= ISIG;
    tcsetattr(0, TCSANOW, &raw);

    static const char enter[] = "\033[?1049h\033[?7l\033[?25l\033[0;30;41m\033[H";
    /* Without autowrap each row ends with its own line break. */
    static char frame[sizeof enter + (size_t)25 * 82];
    size_t length = sizeof enter - 1;
    memcpy(frame, enter, length);
    for (int row = 0; row < 25; ++row) {
        memset(frame + length, ' ', 80);
        length += 80;
        if (row < 24) {
            memcpy(frame + length, "\r\n", 2);
            length += 2;
        }
    }
    if (write(1, frame, length) < 0) return 1;

    char key;
    if (read(0, &key, 1) < 0) return 1;
    static const char leave[] = "\033[0m\033[?25h\033[?7h\033[?1049l";
    if (write(1, leave, sizeof leave - 1) < 0) return 1;
    tcsetattr(0, TCSANOW, &saved);
    return 0;
}

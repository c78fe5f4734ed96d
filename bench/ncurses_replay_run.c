/* The ncurses replay as a program of its own, so that its memory can be
 * measured beside the game's: draws the screens of a file on its terminal.
 * Usage: ncurses_replay_run SCREENS [REPORT] (TERM names the terminal type).
 * The file holds a kind byte ('S' shown while waiting, 'L' drawn last without
 * a wait) and a struct replay_screen per screen. With REPORT, a directory,
 * the program leaves there a copy of its smaps and smaps_rollup as they are
 * at the end. */
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>

#include "ncurses_replay.h"

static void copy(const char* from, const char* directory, const char* name) {
    char to[4096];
    snprintf(to, sizeof to, "%s/%s", directory, name);
    FILE* in = fopen(from, "r");
    FILE* out = fopen(to, "w");
    char buffer[4096];
    size_t n;
    while (in && out && (n = fread(buffer, 1, sizeof buffer, in)) > 0) fwrite(buffer, 1, n, out);
    if (in) fclose(in);
    if (out) fclose(out);
}

static const int ansi_of_vga[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || !setlocale(LC_ALL, "C.UTF-8")) return 2;
    FILE* screens = fopen(argv[1], "rb");
    const char* term = getenv("TERM");
    if (!screens || !term || !replay_begin(term, stdout, stdin, ansi_of_vga)) return 2;
    static struct replay_screen screen;
    int kind;
    while ((kind = fgetc(screens)) != EOF && fread(&screen, sizeof screen, 1, screens) == 1) {
        if (kind == 'S')
            replay_show(&screen);
        else
            replay_draw(&screen);
    }
    if (argc == 3) {
        copy("/proc/self/smaps", argv[2], "smaps");
        copy("/proc/self/smaps_rollup", argv[2], "smaps_rollup");
    }
    replay_end();
    fclose(screens);
    return 0;
}

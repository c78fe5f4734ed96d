/* The ncurses replay as a program of its own, so that its memory can be
 * measured beside the game's: draws the screens of a file on its terminal.
 * Usage: ncurses_replay_run SCREENS (TERM names the terminal type). The file
 * holds a kind byte ('S' shown while waiting, 'L' drawn last without a wait)
 * and a struct replay_screen per screen. */
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>

#include "ncurses_replay.h"

static const int ansi_of_vga[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

int main(int argc, char** argv) {
    if (argc != 2 || !setlocale(LC_ALL, "C.UTF-8")) return 2;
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
    replay_end();
    fclose(screens);
    return 0;
}

/* The game's screens drawn through ncurses, the way a program written with
 * it would draw them: every cell in its colours, refreshed whenever the
 * program waits, the cursor shown and hidden with curs_set. The measure our
 * own renderer is held to. Plain C, so that its program carries no more
 * than ncurses itself. */
#pragma once

#include <stdint.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { REPLAY_ROWS = 25, REPLAY_COLUMNS = 80 };

struct replay_cell {
    uint32_t code_point;
    uint8_t attribute; /* the text screen's: foreground, background, blink */
};

struct replay_screen {
    struct replay_cell cells[REPLAY_ROWS][REPLAY_COLUMNS];
    int cursor_row, cursor_column; /* from 1 */
    int cursor_visible;
};

/* Starts ncurses for terminal type `term` on `out`; the locale must be UTF-8
 * already. `colors` gives the ncurses colour number of each of the sixteen
 * text-screen colours. Returns 0 when ncurses does not know the type. */
int replay_begin(const char* term, FILE* out, FILE* in, const int colors[16]);
/* Puts the screen into ncurses' window without refreshing. */
void replay_draw(const struct replay_screen* screen);
/* Draws and refreshes, as a wait for a key (getch) would. */
void replay_show(const struct replay_screen* screen);
/* endwin, and ncurses' memory given back. */
void replay_end(void);

#ifdef __cplusplus
}
#endif

/* Replays text screens through ncurses: each cell's attribute byte picks a colour pair made at the
   start, and whole rows go into stdscr. Begin must succeed before anything is drawn, and end comes
   last, since the terminal and the cursor's last state are kept in file-wide variables. Showing is
   drawing plus a refresh. */
#define _XOPEN_SOURCE_EXTENDED 1
#include "ncurses_replay.h"

#include <ncursesw/curses.h>

static SCREEN* replay_terminal;
static int cursor_shown = 1; /* as the terminal starts */

/* One pair per foreground and background of the attribute byte. */
static int pair_of(uint8_t attribute) {
    /* Pair 0 is ncurses' own default, so numbering starts at 1: attribute 0x1F gives 1 + 15 + 16 *
       1 = 32. The blink bit is masked off, which keeps pairs within 1 to 128. */
    return 1 + (attribute & 15) + 16 * ((attribute >> 4) & 7);
}

int replay_begin(const char* term, FILE* out, FILE* in, const int colors[16]) {
    replay_terminal = newterm(term, out, in);
    if (!replay_terminal) return 0;
    set_term(replay_terminal);
    cbreak();
    noecho();
    nonl();
    start_color();
    /* Must number the pairs exactly as pair_of does. */
    for (int background = 0; background < 8; ++background)
        for (int foreground = 0; foreground < 16; ++foreground)
            init_extended_pair(1 + foreground + 16 * background, colors[foreground],
                               colors[background]);
    cursor_shown = 1;
    return 1;
}

static int clamp(int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
}

void replay_draw(const struct replay_screen* screen) {
    cchar_t row[REPLAY_COLUMNS];
    for (int r = 0; r < REPLAY_ROWS; ++r) {
        for (int c = 0; c < REPLAY_COLUMNS; ++c) {
            const struct replay_cell* cell = &screen->cells[r][c];
            wchar_t text[2] = {(wchar_t)cell->code_point, 0};
            int pair = pair_of(cell->attribute);
            /* The pair goes through the last argument, as an int; the short argument before it is
               ignored then. */
            setcchar(&row[c], text, (cell->attribute & 0x80) ? A_BLINK : A_NORMAL, 0, &pair);
        }
        mvwadd_wchnstr(stdscr, r, 0, row, REPLAY_COLUMNS);
    }
    /* With the cursor hidden, ncurses may leave it wherever the last update ended, saving a move. */
    leaveok(stdscr, !screen->cursor_visible);
    if (screen->cursor_visible)
        wmove(stdscr, clamp(screen->cursor_row, 1, REPLAY_ROWS) - 1,
              clamp(screen->cursor_column, 1, REPLAY_COLUMNS) - 1);
}

void replay_show(const struct replay_screen* screen) {
    replay_draw(screen);
    /* Hidden before the cells change, shown once they have. */
    if (!screen->cursor_visible && cursor_shown) curs_set(0);
    wnoutrefresh(stdscr);
    doupdate();
    if (screen->cursor_visible && !cursor_shown) curs_set(1);
    cursor_shown = screen->cursor_visible;
}

void replay_end(void) {
    endwin();
    delscreen(replay_terminal);
    replay_terminal = NULL;
}

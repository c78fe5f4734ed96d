#pragma once
// The score sheet: one column of ten cells per player between vertical rules,
// the category labels on the left, the totals rows, the dice numbers and the
// prompts of a turn. Everything that prints into the sheet uses these rules.

#include "console/console.h"
#include "game/state.h"

// Where every number of the player goes: three columns from here.
int cellColumn(int player);
// Rows 6-11 for the faces, 13-19 for the combinations; 12 is "MEDIA" between them.
int categoryRow(int category);
// Centres a name of `nameLength` (1-10) in the player's ten columns. A half
// column goes to the even neighbour, so the odd blank of an odd length falls
// on the left for players 1, 3, 5 and on the right for players 2, 4, 6.
int nameColumn(int player, int nameLength);

// Clears the screen and draws the empty sheet for playerCount players; leaves
// colour 4 on 0 set.
void drawScoreSheet(GameState& state, Console& console);

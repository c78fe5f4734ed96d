#pragma once
// The score sheet: one column of ten cells per player between vertical rules,
// the category labels on the left, the totals rows, the dice numbers and the
// prompts of a turn. Everything that prints into the sheet uses these rules.

#include <string_view>

#include "console/console.h"
#include "game/state.h"

namespace poker {

// The geometry of the sheet. Each player owns eleven columns: a rule and ten
// cells; the labels take the eleven columns left of the first rule.
inline constexpr int kPlayerColumns = 11;
// The rule left of player `boundary`'s column; boundary playerCount + 1 is the
// sheet's right edge.
constexpr int ruleColumn(int boundary) {
    return kPlayerColumns * boundary + 1;
}
// Where every number of the player goes: three columns from here.
constexpr int cellColumn(int player) {
    return kPlayerColumns * player + 5;
}
// How every score and total is printed in those three columns.
inline constexpr std::string_view kScoreFormat = "###";
// Rows 6-11 for the faces, 13-19 for the combinations; 12 is "MEDIA" between them.
constexpr int categoryRow(int category) {
    return category <= strategy::kUpperCategories ? category + 5 : category + 6;
}
inline constexpr int kNumberRow = 1;            // the players' numbers
inline constexpr int kNameRow = 3;              // their names, between the top rules
inline constexpr int kPartialRow = 5;           // "PARZIALE", the running totals
inline constexpr int kUpperDifferenceRow = 12;  // "MEDIA", the faces against three of each
inline constexpr int kTotalRow = 20;            // "TOTALE"
// Die k's picture takes rows 23-25 from this column, its number row 22 above.
inline constexpr int kDieNumberRow = 22;
inline constexpr int kDiePictureRow = 23;
constexpr int dieColumn(int die) {
    return 10 * die + 22;
}
// The answers of a turn, typed at column 20 of the last three rows.
inline constexpr int kAnswerColumn = 20;
inline constexpr int kDiceAnswerRow = 23;      // "Dadi da cambiare"
inline constexpr int kCategoryAnswerRow = 24;  // "Punteggio al N."
inline constexpr int kPlayerAnswerRow = 25;    // "Giocatore N."
// Centres a name of `nameLength` (1-10) in the player's ten columns. A half
// column goes to the even neighbour, so the odd blank of an odd length falls
// on the left for players 1, 3, 5 and on the right for players 2, 4, 6.
int nameColumn(int player, int nameLength);

// Whether the player has a category left to score in.
bool hasFreeCategory(const GameState& state, int player);

// Clears the screen and draws the empty sheet for playerCount players.
void drawScoreSheet(GameState& state, console::Console& console);

}  // namespace poker

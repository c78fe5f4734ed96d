#include "play/score_sheet.h"

#include <string>

#include "console/numbers.h"
#include "game/glyphs.h"

int cellColumn(int player) {
    return 11 * player + 5;
}

int categoryRow(int category) {
    return category <= 6 ? category + 5 : category + 6;
}

int nameColumn(int player, int nameLength) {
    return roundHalfEven(static_cast<float>(11 * player + 2) +
                         static_cast<float>(10 - nameLength) / 2.0f);
}

namespace {

// A horizontal rule of the grid: the left end, then per player ten lines and
// a joint, with the right end printed over the last joint.
void drawRule(Console& console, int row, int players, char leftEnd, char joint, char rightEnd) {
    std::string segment(10, glyph::horizontal);
    segment += joint;
    console.locate(row, 12);
    console.print(std::string(1, leftEnd));
    for (int p = 1; p <= players; ++p) console.print(segment);
    console.locate(row, 11 * players + 12);
    console.print(std::string(1, rightEnd));
}

}  // namespace

void drawScoreSheet(GameState& state, Console& console) {
    const int players = state.playerCount;
    const std::string bar(1, glyph::vertical);

    console.clearScreen();
    for (int p = 1; p <= players; ++p) {
        console.locate(1, 11 * p + 5);
        console.printNumber(static_cast<float>(p));
    }

    drawRule(console, 2, players, glyph::topLeft, glyph::teeDown, glyph::topRight);
    console.locate(3, 12);
    console.print(bar);
    for (int p = 1; p <= players; ++p) {
        const std::string& name = state.playerNames[p];
        console.locate(3, nameColumn(p, static_cast<int>(name.size())));
        console.print(name);
        console.locate(3, 11 * p + 12);
        console.print(bar);
    }
    drawRule(console, 4, players, glyph::teeRight, glyph::cross, glyph::teeLeft);
    for (int row = 5; row <= 20; ++row) {
        for (int j = 1; j <= players + 1; ++j) {
            console.locate(row, 11 * j + 1);
            console.print(bar);
        }
    }
    drawRule(console, 21, players, glyph::bottomLeft, glyph::teeUp, glyph::bottomRight);

    console.setColor(15);
    for (int c = 1; c <= kCategories; ++c) {
        console.locate(categoryRow(c), 1);
        console.print(state.scoreSheet[1][c]);
    }

    console.setColor(10);
    console.locate(5, 4);
    console.print("PARZIALE");
    console.locate(12, 4);
    console.print("MEDIA");
    console.locate(20, 4);
    console.print("TOTALE");
    for (int k = 1; k <= kDice; ++k) {
        console.locate(22, 10 * k + 23);
        console.printNumber(static_cast<float>(k), true);
    }

    console.locate(22, 1);
    console.setColor(14, 0);
    console.print("End");
    console.setColor(10);
    console.print(" Fine gioco    ");

    console.setColor(4);
    console.locate(23, 1);
    console.print("Dadi da cambiare :");
    console.locate(24, 1);
    console.print("Punteggio al N.  :");
    console.locate(25, 1);
    console.print("Giocatore N. ... :");
}

#include "game/start_screen.h"

#include <string>

#include "game/colors.h"
#include "game/end_program.h"
#include "game/glyphs.h"
#include "game/tables.h"

namespace poker {

using console::Color;

namespace {

constexpr Pen kPaperPen{Color::yellow, kBlueBackground};
constexpr Pen kTitlePen{Color::lightGreen, Color::black};
constexpr Pen kFramePen{Color::green, Color::black};
constexpr Pen kEndKeyPen{Color::yellow, Color::black};
constexpr Pen kEndTextPen{Color::lightRed, Color::black};
// The question, and the blanks it leaves when it makes room.
constexpr Pen kQuestionPen{Color::lightRed, Color::black};

// One corner, 78 line glyphs and the other corner fill the 80 columns.
std::string frameEdge(char left, char right) {
    std::string line(1, left);
    line += std::string(78, glyph::horizontal);
    line += right;
    return line;
}

// Every player's sheet and totals start again, all six of them, however
// many played the last game.
void resetGame(GameState& state) {
    for (int player = 1; player <= kMaxPlayers; ++player) {
        state.partialTotal[player] = 0;
        state.upperDifference[player] = 0;
        for (int category = 1; category <= kSheetCategories; ++category)
            state.scoreSheet[player][category] = categoryLabels[category];
    }
}

}  // namespace

StartChoice startScreen(GameState& state, console::Console& console) {
    console.setCursorVisible(false);
    setPen(console, kPaperPen);
    console.clearScreen();
    resetGame(state);

    setPen(console, kTitlePen);
    console.locate(1, 22);
    console.print("G I O C O   D E L    P O K E R");

    setPen(console, kFramePen);
    console.locate(2, 1);
    console.print(frameEdge(glyph::topLeft, glyph::topRight));
    for (int row = 3; row <= 22; ++row) {
        console.locate(row, 1);
        console.print(std::string(1, glyph::vertical));
        console.locate(row, 80);
        console.print(std::string(1, glyph::vertical));
    }
    console.locate(23, 1);
    console.print(frameEdge(glyph::bottomLeft, glyph::bottomRight));

    console.locate(25, 64);
    setPen(console, kEndKeyPen);
    console.print("End");
    setPen(console, kEndTextPen);
    console.print(" FINE gioco ");

    console.setCursorVisible(true);
    console.locate(12, 12);
    setPen(console, kQuestionPen);
    console.print("Vuoi vedere la classifica dei migliori punteggi? (1=SI) ");

    const std::string key = console.readKey();
    if (key == "1") return StartChoice::ranking;
    if (key == keys::end) endProgram();

    // The question makes room for the players' questions, which are asked
    // over this screen; enterPlayers paints the line blue again first.
    console.setCursorVisible(false);
    console.locate(12, 12);
    setPen(console, kQuestionPen);
    console.tab(78);
    console.locate(12, 12);
    console.setCursorVisible(true);
    return StartChoice::game;
}

}  // namespace poker

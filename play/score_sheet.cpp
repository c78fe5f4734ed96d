/*
 * Paints the empty score sheet and answers two questions about it: where a centred name starts and
 * whether a player can still score. Drawing clears the screen, then builds the grid from the top
 * rule to the bottom one, then adds the labels, totals titles, dice numbers and prompts. The state
 * is only read here, and its score cells serve both sides: the drawing prints them as text, the
 * check for a free category compares them with usedMark.
 */
#include "play/score_sheet.h"

#include <string>

#include "console/model/numbers.h"
#include "game/colors.h"
#include "game/glyphs.h"
#include "game/tables.h"

namespace poker {

using console::Color;

int nameColumn(int player, int nameLength) {
    // A five-letter name gives player 1 13 + 2.5 = 15.5, which goes to 16, and player 2 24 + 2.5 =
    // 26.5, which goes to 26.
    return model::roundHalfEven(static_cast<float>(ruleColumn(player) + 1) +
                                static_cast<float>(10 - nameLength) / 2.0f);
}

bool hasFreeCategory(const GameState& state, int player) {
    // Whatever text a cell holds, it counts as free unless it is usedMark; the first such cell
    // settles the answer.
    for (const std::string& cell : state.scoreSheet[player])
        if (cell != usedMark) return true;
    return false;
}

namespace {

// The blank sheet, the players' numbers and names, and the grid.
constexpr Pen kGridPen{Color::yellow, Color::black};
constexpr Pen kLabelPen{Color::brightWhite, Color::black};
// "PARZIALE", "MEDIA", "TOTALE".
constexpr Pen kTotalsTitlePen{Color::lightGreen, Color::black};
constexpr Pen kDieNumberPen{Color::lightGreen, Color::black};
constexpr Pen kEndKeyPen{Color::yellow, Color::black};
constexpr Pen kEndTextPen{Color::lightGreen, Color::black};
// The questions of a turn, left of their fields.
constexpr Pen kPromptPen{Color::red, Color::black};

// A horizontal rule of the grid: the left end, then per player ten lines and
// a joint, with the right end printed over the last joint.
void drawRule(console::Console& console, int row, int players, char leftEnd, char joint,
              char rightEnd) {
    // The segment must stay kPlayerColumns wide for its joints to meet the vertical rules: with
    // two players the left end is at column 12 and the joints fall at 23 and 34.
    std::string segment(10, glyph::horizontal);
    segment += joint;
    console.locate(row, ruleColumn(1));
    console.print(std::string(1, leftEnd));
    for (int p = 1; p <= players; ++p) console.print(segment);
    console.locate(row, ruleColumn(players + 1));
    console.print(std::string(1, rightEnd));
}

}  // namespace

void drawScoreSheet(GameState& state, console::Console& console) {
    const int players = state.playerCount;
    const std::string bar(1, glyph::vertical);

    setPen(console, kGridPen);
    console.clearScreen();
    for (int p = 1; p <= players; ++p) {
        console.locate(kNumberRow, cellColumn(p));
        console.printNumber(static_cast<float>(p));
    }

    drawRule(console, 2, players, glyph::topLeft, glyph::teeDown, glyph::topRight);
    console.locate(kNameRow, ruleColumn(1));
    console.print(bar);
    for (int p = 1; p <= players; ++p) {
        const std::string& name = state.playerNames[p];
        console.locate(kNameRow, nameColumn(p, static_cast<int>(name.size())));
        console.print(name);
        console.locate(kNameRow, ruleColumn(p + 1));
        console.print(bar);
    }
    drawRule(console, kNameRow + 1, players, glyph::teeRight, glyph::cross, glyph::teeLeft);
    for (int row = kPartialRow; row <= kTotalRow; ++row) {
        for (int j = 1; j <= players + 1; ++j) {
            console.locate(row, ruleColumn(j));
            console.print(bar);
        }
    }
    drawRule(console, kTotalRow + 1, players, glyph::bottomLeft, glyph::teeUp, glyph::bottomRight);

    setPen(console, kLabelPen);
    // The labels come from player 1's own cells, so the sheet has to be drawn before that player
    // scores: a closed category would show usedMark instead of its label.
    for (int c = 1; c <= kSheetCategories; ++c) {
        console.locate(categoryRow(c), 1);
        console.print(state.scoreSheet[1][c]);
    }

    setPen(console, kTotalsTitlePen);
    console.locate(kPartialRow, 4);
    console.print("PARZIALE");
    console.locate(kUpperDifferenceRow, 4);
    console.print("MEDIA");
    console.locate(kTotalRow, 4);
    console.print("TOTALE");
    setPen(console, kDieNumberPen);
    for (int k = 1; k <= kDice; ++k) {
        // A number prints with a blank before it: the digit over the picture's second column.
        console.locate(kDieNumberRow, dieColumn(k) + 1);
        console.printNumber(static_cast<float>(k));
    }

    console.locate(kDieNumberRow, 1);
    setPen(console, kEndKeyPen);
    console.print("End");
    setPen(console, kEndTextPen);
    console.print(" Fine gioco    ");

    // Each prompt fills columns 1 to 18, leaving one blank before the field at kAnswerColumn;
    // longer texts would run into the answers.
    setPen(console, kPromptPen);
    console.locate(kDiceAnswerRow, 1);
    console.print("Dadi da cambiare :");
    console.locate(kCategoryAnswerRow, 1);
    console.print("Punteggio al N.  :");
    console.locate(kPlayerAnswerRow, 1);
    console.print("Giocatore N. ... :");
}

}  // namespace poker

#include "play/totals.h"

#include <string>
#include <vector>

#include "console/model/numbers.h"
#include "game/colors.h"
#include "game/glyphs.h"
#include "game/tables.h"
#include "play/score_sheet.h"

namespace poker {

using console::blinking;
using console::Color;

namespace {

// "MEDIA" and "PARZIALE" as the game goes.
constexpr Pen kRunningTotalPen{Color::lightGreen, Color::black};
// What a turn leaves on the last rows is blanked in this.
constexpr Pen kBlankedTurnPen{Color::lightGreen, Color::black};
constexpr Pen kProposedPlayerPen{Color::brightWhite, Color::black};
// At the end the sheet's last cells stand on the blue of the labels.
constexpr Pen kLastLabelPen{Color::red, kBlueBackground};
constexpr Pen kBonusPen{blinking(Color::brightWhite), kBlueBackground};
constexpr Pen kNoBonusPen{Color::lightGreen, kBlueBackground};
constexpr Pen kFinalTotalPen{Color::lightGreen, kBlueBackground};
constexpr Pen kWinnerPen{blinking(Color::black), kRedBackground};
constexpr Pen kEnterPromptPen{Color::yellow, kBlueBackground};

// Every player sharing the highest total, in player order.
std::vector<int> winnersOf(const GameState& state) {
    // Starting from player 1 keeps the list from being empty, so front() is valid. All its entries
    // tie, so the first stands for the best: totals 180, 210, 210 give {1}, then {2}, then {2, 3}.
    std::vector<int> winners{1};
    for (int p = 2; p <= state.playerCount; ++p) {
        const int best = state.partialTotal[winners.front()];
        if (state.partialTotal[p] > best)
            winners = {p};
        else if (state.partialTotal[p] == best)
            winners.push_back(p);
    }
    return winners;
}

}  // namespace

int upperPoints(const GameState& state, int player) {
    int par = 0;
    for (int face = 1; face <= strategy::kUpperCategories; ++face)
        if (state.scoreSheet[player][face] == usedMark) par += strategy::upperPar(face);
    return state.upperDifference[player] + par;
}

void updateTotals(GameState& state, console::Console& console, const Turn& turn, int points) {
    const int player = turn.player;
    const int category = turn.category;
    if (category <= strategy::kUpperCategories) {
        state.upperDifference[player] += points - strategy::upperPar(category);
        console.locate(kUpperDifferenceRow, cellColumn(player));
        setPen(console, kRunningTotalPen);
        console.printUsing("+##", static_cast<float>(state.upperDifference[player]));
    }
    state.partialTotal[player] += points;
    console.locate(kPartialRow, cellColumn(player));
    setPen(console, kRunningTotalPen);
    console.printUsing(kScoreFormat, static_cast<float>(state.partialTotal[player]));
}

void endTurn(GameState& state, console::Console& console) {
    state.currentPlayer = state.currentPlayer % state.playerCount + 1;

    // The dice pictures and the answers go; the next player's number is proposed.
    setPen(console, kBlankedTurnPen);
    for (int row = kDiePictureRow; row <= kDiePictureRow + 2; ++row) {
        console.locate(row, 30);
        console.tab(78);
    }
    console.locate(kDiceAnswerRow, kAnswerColumn);
    console.spaces(kDice);
    console.locate(kCategoryAnswerRow, kAnswerColumn);
    console.spaces(2);

    console.locate(kPlayerAnswerRow, kAnswerColumn);
    setPen(console, kProposedPlayerPen);
    console.print(model::digitsOf(static_cast<float>(state.currentPlayer)));

    ++state.turnsPlayed;
}

void finishGame(GameState& state, console::Console& console, const Turn& lastTurn) {
    const int lastCategory = lastTurn.category;
    // The last label still standing in the label column is the one just scored.
    console.locate(categoryRow(lastCategory), 1);
    setPen(console, kLastLabelPen);
    console.print(state.scoreSheet[1][lastCategory]);

    for (int p = 1; p <= state.playerCount; ++p) {
        console.locate(kUpperDifferenceRow, cellColumn(p));
        if (const int bonus = strategy::upperBonus(upperPoints(state, p))) {
            state.partialTotal[p] += bonus;
            setPen(console, kBonusPen);
            console.printUsing("+##", static_cast<float>(bonus));
        } else {
            setPen(console, kNoBonusPen);
            console.print("---");
        }
    }

    // "PARZIALE" keeps the totals without the bonus; "TOTALE" shows them with it.
    setPen(console, kFinalTotalPen);
    for (int p = 1; p <= state.playerCount; ++p) {
        console.locate(kTotalRow, cellColumn(p));
        console.printUsing(kScoreFormat, static_cast<float>(state.partialTotal[p]));
    }

    const std::vector<int> winners = winnersOf(state);
    setPen(console, kWinnerPen);
    for (int p : winners) {
        console.locate(kTotalRow, cellColumn(p));
        console.printUsing(kScoreFormat, static_cast<float>(state.partialTotal[p]));
    }

    console.locate(24, 33);
    setPen(console, kEnterPromptPen);
    console.print(kEnterPrompt);
    console.waitForEnter();
}

}  // namespace poker

#include "play/turn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "console/model/numbers.h"
#include "game/colors.h"
#include "game/field_editor.h"
#include "game/tables.h"
#include "play/score_sheet.h"
#include "play/seat.h"

namespace poker {

using console::Color;

namespace {

using strategy::kMaxThrows;

constexpr Pen kDicePen{Color::yellow, kBlueBackground};
// The labels of the categories the player still has free, on the blue of the dice.
constexpr Pen kOpenCategoryPen{Color::brightWhite, kBlueBackground};
// Long enough to see the dice land one by one, short enough not to wait for them.
constexpr double kDieDelaySeconds = 0.04;

const std::string kKeepDice(kDice, ' ');

void askPlayerNumber(GameState& state, console::Console& console) {
    const std::string proposal = model::digitsOf(static_cast<float>(state.currentPlayer));
    FieldRequest request{.fieldRow = kPlayerAnswerRow,
                         .fieldColumn = kAnswerColumn,
                         .limitText = model::digitsOf(static_cast<float>(state.playerCount)),
                         .fieldText = proposal};
    editUntilAccepted(
        console, request,
        [&](FieldRequest& field) {
            const float player = model::valueOf(field.fieldText);
            if (player == 0) {
                field.fieldText = proposal;
                return false;
            }
            state.currentPlayer = model::roundHalfEven(player);
            return true;
        },
        proposalKeys(state, console));
}

// Nobody may throw who has nothing left to score in; the refused player is
// proposed again so that the refusal is visible.
void choosePlayer(GameState& state, console::Console& console) {
    for (;;) {
        if (state.playerCount > 1) askPlayerNumber(state, console);
        if (hasFreeCategory(state, state.currentPlayer)) return;
        console.beep();
        // A lone player with a full sheet means the game is over; asking
        // nobody again would only beep for ever.
        if (state.playerCount == 1) return;
    }
}

// Blanks, or digits 1-5 each at most once.
bool namesDice(const std::string& answer) {
    bool named[kDice + 1] = {};
    for (char ch : answer) {
        if (ch == ' ') continue;
        if (ch < '1' || ch > '5') return false;
        bool& seen = named[ch - '0'];
        if (seen) return false;
        seen = true;
    }
    return true;
}

// The dice an answer of the dice field names, bit d for die d + 1.
std::uint8_t diceNamed(const std::string& answer) {
    unsigned named = 0;
    for (char ch : answer)
        if (ch >= '1' && ch <= '5') named |= 1u << (ch - '1');
    return static_cast<std::uint8_t>(named);
}

// The dice to throw again, as the editor left them (right-aligned digits);
// five blanks keep the throw.
std::string askDiceToThrowAgain(console::Console& console, const FieldAnswer& answer) {
    FieldRequest request{.fieldRow = kDiceAnswerRow,
                         .fieldColumn = kAnswerColumn,
                         .limitText = "54321",
                         .fieldText = answer.opening};
    editUntilAccepted(
        console, request, [](const FieldRequest& field) { return namesDice(field.fieldText); },
        answer.keys);
    return request.fieldText;
}

// The category accepted, or none when the player went back with Shift+Tab to
// throw again.
std::optional<int> askCategory(const GameState& state, console::Console& console, const Turn& turn,
                               const FieldAnswer& answer) {
    FieldRequest request{.fieldRow = kCategoryAnswerRow,
                         .fieldColumn = kAnswerColumn,
                         .limitText = std::to_string(kSheetCategories),
                         .fieldText = answer.opening};
    std::optional<int> chosen;
    editUntilAccepted(
        console, request,
        [&](const FieldRequest& field) {
            // Back to the dice, with nothing chosen.
            if (field.leftWith == FieldExit::shiftTab && turn.throwsMade < kMaxThrows) return true;
            const float value = model::valueOf(field.fieldText);
            if (value == 0 || value != std::floor(value)) return false;
            const int category = model::roundHalfEven(value);
            if (state.scoreSheet[turn.player][category] == usedMark) return false;
            chosen = category;
            return true;
        },
        answer.keys);
    return chosen;
}

}  // namespace

void beginTurns(GameState& state, console::Console& console) {
    // From the system's randomness, not the clock: seeded with the seconds,
    // every game of the same second would throw the same dice, and sixty
    // sequences are few enough to learn.
    console.seedRandom(console.unforeseeableSeed());
    state.currentPlayer = 1;
    showOpenCategories(state, console, 1);
    state.turnsPlayed = 0;
}

int throwDie(console::Console& console) {
    for (;;) {
        const int value = static_cast<int>(std::floor(7.0f * console.random()));
        if (value != 0) return value;
    }
}

void showDice(console::Console& console, const DiceSet& dice) {
    setPen(console, kDicePen);
    for (int k = 1; k <= kDice; ++k) {
        for (int line = 1; line <= 3; ++line) {
            console.locate(kDiePictureRow + line - 1, dieColumn(k));
            console.print(faceRows[dice[k]][line]);
        }
        console.delay(kDieDelaySeconds);
    }
}

void showOpenCategories(GameState& state, console::Console& console, int player) {
    setPen(console, kOpenCategoryPen);
    for (int c = 1; c <= kSheetCategories; ++c) {
        console.locate(categoryRow(c), 1);
        console.print(state.scoreSheet[player][c]);
    }
}

Turn playTurn(GameState& state, console::Console& console, const DiceShown& diceShown) {
    choosePlayer(state, console);
    Turn turn{.player = state.currentPlayer};
    showOpenCategories(state, console, turn.player);

    TurnRecord& record = turn.record;
    record.player = static_cast<std::uint8_t>(turn.player);
    const auto thrown = [&] {
        ++turn.throwsMade;
        std::copy(turn.dice.begin(), turn.dice.end(), record.dice[turn.throwsMade - 1].begin());
        showDice(console, turn.dice);
        if (diceShown) diceShown(turn);
    };
    for (int& die : turn.dice) die = throwDie(console);
    thrown();
    // Who answers, and with what: asked once the first throw is on the table,
    // which never waits for the strategy.
    const Seat seat(state, console, turn.player);

    for (;;) {
        if (turn.throwsMade < kMaxThrows) {
            const FieldAnswer answer = seat.diceField(turn.dice, turn.throwsMade);
            if (answer.isHint)
                record.suggested[turn.throwsMade - 1] =
                    static_cast<std::int8_t>(diceNamed(answer.opening));
            const std::string again = askDiceToThrowAgain(console, answer);
            if (again != kKeepDice) {
                record.thrownAgain[turn.throwsMade - 1] = diceNamed(again);
                // Left to right as typed: "31" throws die 3 before die 1.
                for (char ch : again)
                    if (ch != ' ') turn.dice[ch - '0'] = throwDie(console);
                thrown();
                continue;
            }
        }
        const FieldAnswer answer = seat.categoryField(turn.dice, turn.throwsMade);
        if (answer.isHint)
            record.suggested[kMaxThrows - 1] =
                static_cast<std::int8_t>(model::roundHalfEven(model::valueOf(answer.opening)));
        if (const std::optional<int> category = askCategory(state, console, turn, answer)) {
            turn.category = *category;
            record.throwsMade = static_cast<std::uint8_t>(turn.throwsMade);
            record.category = static_cast<std::uint8_t>(turn.category);
            // The throws ended with all five kept.
            if (turn.throwsMade < kMaxThrows) record.thrownAgain[turn.throwsMade - 1] = 0;
            return turn;
        }
    }
}

}  // namespace poker

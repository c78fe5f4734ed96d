#include "play/turn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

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

// False when Esc, offered as the field's first key, takes back the scoring
// before this turn.
bool askPlayerNumber(GameState& state, console::Console& console, TurnPace& pace,
                     bool takeBackOffered) {
    const std::string proposal = model::digitsOf(static_cast<float>(state.currentPlayer));
    FieldRequest request{.fieldRow = kPlayerAnswerRow,
                         .fieldColumn = kAnswerColumn,
                         .limitText = model::digitsOf(static_cast<float>(state.playerCount)),
                         .fieldText = proposal,
                         .escapeLeavesUntouched = takeBackOffered};
    bool takenBack = false;
    editUntilAccepted(
        console, request,
        [&](FieldRequest& field) {
            if (field.leftWith == FieldExit::escape) return takenBack = true;
            const float player = model::valueOf(field.fieldText);
            if (player == 0) {
                field.fieldText = proposal;
                return false;
            }
            state.currentPlayer = model::roundHalfEven(player);
            return true;
        },
        proposalKeys(state, console, pace, takeBackOffered));
    return !takenBack;
}

// The program's player with its sheet full would only be refused, and the
// people would have to type another number: the proposal goes on to the
// next player in order who has a category free.
void proposePastAFullComputer(GameState& state) {
    if (!state.playedByProgram[state.currentPlayer] || hasFreeCategory(state, state.currentPlayer))
        return;
    for (int step = 1; step < state.playerCount; ++step) {
        const int player = (state.currentPlayer + step - 1) % state.playerCount + 1;
        if (hasFreeCategory(state, player)) {
            state.currentPlayer = player;
            return;
        }
    }
}

// Nobody may throw who has nothing left to score in; the refused player is
// proposed again so that the refusal is visible (the program's player
// excepted, see above). False when the scoring before is taken back instead.
bool choosePlayer(GameState& state, console::Console& console, TurnPace& pace,
                  bool takeBackOffered) {
    for (;;) {
        proposePastAFullComputer(state);
        if (state.playerCount > 1 && !askPlayerNumber(state, console, pace, takeBackOffered))
            return false;
        // Only the field's first opening offers it.
        takeBackOffered = false;
        if (hasFreeCategory(state, state.currentPlayer)) return true;
        console.beep();
        // A lone player with a full sheet means the game is over; asking
        // nobody again would only beep for ever.
        if (state.playerCount == 1) return true;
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
// five blanks keep the throw. None when Esc, offered as the field's first
// key, takes back the scoring before this turn.
std::optional<std::string> askDiceToThrowAgain(console::Console& console, const FieldAnswer& answer,
                                               bool takeBackOffered) {
    FieldRequest request{.fieldRow = kDiceAnswerRow,
                         .fieldColumn = kAnswerColumn,
                         .limitText = "54321",
                         .fieldText = answer.opening,
                         .escapeLeavesUntouched = takeBackOffered,
                         .suggested = answer.isHint};
    editUntilAccepted(
        console, request,
        [](const FieldRequest& field) {
            return field.leftWith == FieldExit::escape || namesDice(field.fieldText);
        },
        answer.keys);
    if (request.leftWith == FieldExit::escape) return std::nullopt;
    return request.fieldText;
}

// The category accepted, or none when the player went back with Shift+Tab to
// throw again.
std::optional<int> askCategory(const GameState& state, console::Console& console, const Turn& turn,
                               const FieldAnswer& answer) {
    FieldRequest request{.fieldRow = kCategoryAnswerRow,
                         .fieldColumn = kAnswerColumn,
                         .limitText = std::to_string(kSheetCategories),
                         .fieldText = answer.opening,
                         .suggested = answer.isHint};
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

// One more throw on the table: counted, recorded, shown, told.
void showThrow(console::Console& console, Turn& turn, const DiceShown& diceShown) {
    ++turn.throwsMade;
    std::copy(turn.dice.begin(), turn.dice.end(), turn.record.dice[turn.throwsMade - 1].begin());
    showDice(console, turn.dice);
    if (diceShown) diceShown(turn);
}

// Where the answers of a turn begin.
enum class FirstField { dice, diceOfferingTakeBack, category };

// The throws again and the category, for the dice on the table; none when
// the first dice field took back the scoring before.
std::optional<Turn> answerTurn(GameState& state, console::Console& console, Turn turn,
                               const DiceShown& diceShown, FirstField first, TurnPace& pace) {
    // Who answers, and with what: asked once the first throw is on the table,
    // which never waits for the strategy.
    const Seat seat(state, console, turn.player, pace);
    TurnRecord& record = turn.record;
    bool takeBackOffered = first == FirstField::diceOfferingTakeBack;
    bool straightToCategory = first == FirstField::category;
    for (;;) {
        if (turn.throwsMade < kMaxThrows && !std::exchange(straightToCategory, false)) {
            const FieldAnswer answer = seat.diceField(turn.dice, turn.throwsMade);
            if (answer.isHint)
                record.suggested[turn.throwsMade - 1] =
                    static_cast<std::int8_t>(diceNamed(answer.opening));
            const std::optional<std::string> again =
                askDiceToThrowAgain(console, answer, std::exchange(takeBackOffered, false));
            if (!again) return std::nullopt;
            if (*again != kKeepDice) {
                record.thrownAgain[turn.throwsMade - 1] = diceNamed(*again);
                // Left to right as typed: "31" throws die 3 before die 1.
                for (char ch : *again)
                    if (ch != ' ') turn.dice[ch - '0'] = throwDie(console);
                showThrow(console, turn, diceShown);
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

std::optional<Turn> playTurn(GameState& state, console::Console& console,
                             const DiceShown& diceShown, bool takeBackOffered) {
    TurnPace pace;
    if (!choosePlayer(state, console, pace, takeBackOffered)) return std::nullopt;
    Turn turn{.player = state.currentPlayer};
    showOpenCategories(state, console, turn.player);
    turn.record.player = static_cast<std::uint8_t>(turn.player);
    for (int& die : turn.dice) die = throwDie(console);
    showThrow(console, turn, diceShown);
    // With one player the dice field is the turn's first.
    const bool diceFirst = takeBackOffered && state.playerCount == 1;
    return answerTurn(state, console, turn, diceShown,
                      diceFirst ? FirstField::diceOfferingTakeBack : FirstField::dice, pace);
}

Turn replayCategory(GameState& state, console::Console& console, Turn turn,
                    const DiceShown& diceShown) {
    turn.category = 0;
    TurnPace pace;
    return *answerTurn(state, console, turn, diceShown, FirstField::category, pace);
}

}  // namespace poker

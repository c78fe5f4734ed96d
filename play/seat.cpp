#include "play/seat.h"

#include <deque>
#include <utility>

#include "console/keys/key_names.h"
#include "console/keys/keys.h"
#include "game/tables.h"
#include "play/advice.h"
#include "play/score_sheet.h"
#include "strategy/weaker_play.h"

namespace poker {

namespace {

// Long enough for the table to see the throw, short enough not to bore it.
constexpr double kLookSeconds = 1.0;
constexpr double kKeySeconds = 0.25;

// The keys of an answer as the field editor writes it back, Enter last.
std::vector<std::string> keysOf(const std::string& answer) {
    std::vector<std::string> keys;
    for (char ch : answer)
        if (ch != ' ') keys.emplace_back(1, ch);
    keys.push_back(keys::enter);
    return keys;
}

strategy::Dice diceOf(const DiceSet& dice) {
    return dice.items;
}

}  // namespace

KeySource typist(console::Console& console, TurnPace& pace, std::vector<std::string> keys,
                 double lookSeconds, bool escapePasses) {
    return [&console, &pace, keys = std::deque<std::string>(keys.begin(), keys.end()),
            pause = lookSeconds, escapePasses]() mutable -> std::string {
        // Its answers are always taken; should one ever not be, the
        // keyboard has the field.
        if (keys.empty()) return console.readKey();
        int continuations = console.continuations();
        double until = console.clockSeconds() + pause;
        for (double left = pause; left > 0 && !pace.hurried;
             left = until - console.clockSeconds()) {
            std::string typed = console.readKeyWithin(left);
            if (typed == keys::end) return keys::end;
            if (escapePasses && typed == keys::escape) return typed;
            if (typed == keys::enter) pace.hurried = true;
            // Stopped meanwhile: nobody saw the table for a while.
            if (console.continuations() != continuations) {
                continuations = console.continuations();
                until = console.clockSeconds() + kLookSeconds;
            }
        }
        // Hurried, it types without a wait; what was typed meanwhile is
        // dropped all the same, End apart.
        if (pace.hurried)
            for (std::string typed = console.pollKey(); !typed.empty(); typed = console.pollKey())
                if (typed == keys::end) return keys::end;
        pause = kKeySeconds;
        escapePasses = false;
        std::string key = std::move(keys.front());
        keys.pop_front();
        return key;
    };
}

KeySource proposalKeys(const GameState& state, console::Console& console, TurnPace& pace,
                       bool takeBackOffered) {
    const int proposed = state.currentPlayer;
    if (!state.playedByProgram[proposed] || !hasFreeCategory(state, proposed)) return {};
    // A person who mistyped a category needs as long to see it as the
    // program looks at a throw, and a lone Esc comes so much later than it
    // was typed: the terminal waits that long for the rest of a key.
    if (takeBackOffered) {
        constexpr double kLoneEscapeSeconds = keys::KeyDecoder::kEscapeTimeoutMs / 1000.0;
        return typist(console, pace, {keys::enter}, kLookSeconds + kLoneEscapeSeconds, true);
    }
    return typist(console, pace, {keys::enter}, kKeySeconds);
}

Seat::Seat(GameState& state, console::Console& console, int player, TurnPace& pace)
    : console_(console),
      pace_(pace),
      program_(state.playedByProgram[player]),
      weakerLevel_(program_ ? state.weakerLevel[player] : 0) {
    if (program_ || state.options.hints)
        plan_.emplace(readyStrategy(state, console).turn(sheetOf(state, player)));
}

std::string Seat::diceText(const strategy::DiceToThrow& again) {
    std::string digits;
    for (int die = 0; die < kDice; ++die)
        if (again[die]) digits += static_cast<char>('1' + die);
    return std::string(kDice - digits.size(), ' ') + digits;
}

std::string Seat::categoryText(int category) {
    const std::string digits = std::to_string(category);
    return std::string(2 - digits.size(), ' ') + digits;
}

strategy::DiceToThrow Seat::diceAnswer(const DiceSet& dice, int throwsMade) const {
    if (weakerLevel_ == 0) return plan_->diceToThrowAgain(diceOf(dice), throwsMade);
    return strategy::weakerDiceToThrowAgain(*plan_, diceOf(dice), throwsMade,
                                            strategy::levelTemperature(weakerLevel_),
                                            console_.random());
}

int Seat::categoryAnswer(const DiceSet& dice) const {
    if (weakerLevel_ == 0) return plan_->bestCategory(diceOf(dice));
    return strategy::weakerCategory(*plan_, diceOf(dice), strategy::levelTemperature(weakerLevel_),
                                    console_.random());
}

FieldAnswer Seat::diceField(const DiceSet& dice, int throwsMade) const {
    if (!plan_) return {std::string(kDice, ' '), {}};
    const std::string answer = diceText(diceAnswer(dice, throwsMade));
    if (!program_) return {answer, {}, true};
    return {std::string(kDice, ' '), typist(console_, pace_, keysOf(answer), kLookSeconds)};
}

FieldAnswer Seat::categoryField(const DiceSet& dice, int throwsMade) const {
    if (!plan_) return {"  ", {}};
    const std::string answer = categoryText(categoryAnswer(dice));
    if (!program_) return {answer, {}, true};
    // After the last throw no dice field came first: the throw is new to it.
    const double look = throwsMade == strategy::kMaxThrows ? kLookSeconds : kKeySeconds;
    return {"  ", typist(console_, pace_, keysOf(answer), look)};
}

}  // namespace poker

#pragma once
// Who answers a turn's fields. A person types at the keyboard, and with hints
// finds the dice and category fields opened holding the strategy's best
// answer; the program's own player asks the strategy and types its answer
// into the same fields, key by key at a person's pace, for the table to
// follow: the best answer, or at a weaker level one drawn at random, the
// worse the less often.

#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "game/field_editor.h"
#include "game/state.h"
#include "strategy/solver.h"

namespace poker {

// How a field is answered: what it opens with, and where its keys come from.
struct FieldAnswer {
    std::string opening;
    KeySource keys;       // empty: the keyboard
    bool isHint = false;  // the opening is the strategy's answer, offered to a person
};

// How the program's player types through one turn: at a person's pace,
// until a person hurries it with Enter; from then on the rest of the turn is
// typed at once. One for each turn, shared by the typists of its fields.
struct TurnPace {
    bool hurried = false;
};

// Keys typed as a person would: a look at the table first, then one key a
// quarter of a second after the other; after the program was stopped and
// continued, a look again before the next key. Meanwhile the keyboard is
// nobody's: End ends the program as in any field, Enter hurries the turn
// (`pace`), every other key is dropped; but with `escapePasses` an Esc typed
// before the typist's first key goes to the field.
KeySource typist(console::Console& console, TurnPace& pace, std::vector<std::string> keys,
                 double lookSeconds, bool escapePasses = false);

// Whether the program's player accepts itself in the player-number field:
// it does when proposed with a category still free, by typing Enter. While
// Esc may take back the scoring before (`takeBackOffered`), it first looks
// at the table as long as at a throw, and longer by the time a lone Esc
// takes to arrive, and a person's Esc reaches the field.
KeySource proposalKeys(const GameState& state, console::Console& console, TurnPace& pace,
                       bool takeBackOffered = false);

class Seat {
  public:
    // The seat of a player for the turn about to be played, at the turn's pace.
    Seat(GameState& state, console::Console& console, int player, TurnPace& pace);

    // The dice to throw again after so many throws.
    FieldAnswer diceField(const DiceSet& dice, int throwsMade) const;
    // The category for the dice as they lie.
    FieldAnswer categoryField(const DiceSet& dice, int throwsMade) const;

    // The answers as the field editor writes them back: the numbers of the
    // dice right-aligned in five places, five blanks to keep all; the
    // category right-aligned in two.
    static std::string diceText(const strategy::DiceToThrow& again);
    static std::string categoryText(int category);

  private:
    // The program's answer, or for a person the hint: the best, or for a
    // weaker level one drawn from the game's chance.
    strategy::DiceToThrow diceAnswer(const DiceSet& dice, int throwsMade) const;
    int categoryAnswer(const DiceSet& dice) const;

    console::Console& console_;
    TurnPace& pace_;
    bool program_;
    int weakerLevel_;  // 0: the best play
    std::optional<strategy::TurnPlan> plan_;
};

}  // namespace poker

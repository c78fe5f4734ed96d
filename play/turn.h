#pragma once
// One turn: who throws, the throws, and the category the throw goes into.

#include <functional>
#include <optional>

#include "console/console.h"
#include "game/state.h"
#include "play/turn_record.h"

namespace poker {

// A turn as it stands: while it is played, the dice on the table and how
// often they were thrown; once it is over, what it decided for the scoring.
struct Turn {
    int player = 0;       // who throws
    DiceSet dice{};       // as they lie; when the turn is over, as they are scored
    int throwsMade = 0;   // 1-3
    int category = 0;     // 1-13 once accepted; 0 while the player may still throw
    TurnRecord record{};  // its decisions, for the review; whole once the category is accepted
};

// Told of the turn each time its dice are on screen, before the player
// answers: after the first throw and after every throw again.
using DiceShown = std::function<void(const Turn&)>;

// Once per game, after the score sheet: seeds the dice from the system's
// randomness and proposes player 1.
void beginTurns(GameState& state, console::Console& console);

// From the choice of player to an accepted category. The player chosen stays
// in state.currentPlayer as the next turn's proposal until endTurn moves it on.
// With `takeBackOffered`, Esc typed first in the turn's first field (the
// player number; with one player, the first dice field) ends the turn at
// once with nothing decided: none, and its throw, if any, counts for nothing.
std::optional<Turn> playTurn(GameState& state, console::Console& console,
                             const DiceShown& diceShown = {}, bool takeBackOffered = false);

// A turn whose scoring was taken back, from its category field again: its
// dice as they lie and its throws made, the rest of it as ever.
Turn replayCategory(GameState& state, console::Console& console, Turn turn,
                    const DiceShown& diceShown = {});

// One die, 1-6, each equally likely: floor(7 r) with the zeros drawn again.
int throwDie(console::Console& console);

// The five dice as pictures, yellow on blue, appearing left to right.
void showDice(console::Console& console, const DiceSet& dice);

// The label column shows what the player can still score in.
void showOpenCategories(GameState& state, console::Console& console, int player);

}  // namespace poker

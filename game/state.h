#pragma once
// The one record of the whole run: what lasts from one step of the game to
// the next (the ranking, the sheet, the totals, the names). What one step
// hands to the next, such as a turn's dice and category, is passed along
// instead. Texts are code page 437 byte strings.

#include <memory>
#include <optional>
#include <string>

#include "game/one_based.h"
#include "strategy/points.h"

namespace poker {

namespace strategy {
class Strategy;
}

inline constexpr int kMaxPlayers = 6;
// The rules are the strategy's: the game scores by what it plans by.
using strategy::kDice;
using strategy::kSheetCategories;
inline constexpr int kRanks = 10;

// What a field takes: digits, blanks and one point up to a maximum, or any
// printable character.
enum class FieldKind { numeric, text };

// The key that left a field; the numbers are the field's exit codes of old,
// and Esc's own code for the one exit that is new.
enum class FieldExit { shiftTab = 1, enter = 6, tab = 7, escape = 27 };

// One typed answer: where the field is, what it may hold, what came back.
struct FieldRequest {
    int fieldRow = 1;
    int fieldColumn = 1;
    std::string limitText;  // its length is the width; in a numeric field, its value the maximum
    FieldKind kind = FieldKind::numeric;
    std::string fieldText;                // in: initial contents; out: final contents
    std::optional<FieldExit> leftWith{};  // out: how the field was left
    // In: Esc typed first leaves the field as it opened (FieldExit::escape)
    // instead of being refused. The field's first key clears it.
    bool escapeLeavesUntouched = false;
    // In: fieldText is a suggestion, which the first character typed
    // replaces whole and which is drawn apart until edited. Out: whether it
    // still is one.
    bool suggested = false;
};

struct RankingEntry {
    std::string entryName;  // up to 10 characters; as loaded, all 10 bytes
    std::string scoreText;  // exactly 3 characters, or 3 zero bytes for a record never written
    std::string marker;     // the diamond for entries of the latest merge; never stored
    friend bool operator==(const RankingEntry&, const RankingEntry&) = default;
};

using RankingTable = OneBased<RankingEntry, kRanks>;
// Cell (p, c): the label of category c while player p has not scored it, else usedMark.
using ScoreSheet = OneBased<OneBased<std::string, kSheetCategories>, kMaxPlayers>;
using DiceSet = OneBased<int, kDice>;

// What the command line asks of the games; without it they are the game as ever.
struct PlayOptions {
    // A player named COMPUTER, or COMPUTER1 to COMPUTER3 (any case), is played
    // by the program.
    bool computer = false;
    bool hints = false;   // a person's dice and category fields open holding the best answer
    bool review = false;  // after the game, how much of each total was luck and how much skill
    bool undo = false;    // Esc in the next turn's first field takes back a person's scoring
};

struct GameState {
    PlayOptions options;
    // The optimal strategy, when an option needs it: worked out while the
    // program waits for the players, finished by the first turn that asks.
    std::shared_ptr<strategy::Strategy> strategy;

    // The ten best as this run knows them; the file they are kept in is the
    // rankings module's own (RankingFile), held by the program.
    RankingTable ranking;

    ScoreSheet scoreSheet;
    OneBased<int, kMaxPlayers> partialTotal;
    OneBased<int, kMaxPlayers> upperDifference;
    int playerCount = 0;
    OneBased<std::string, kMaxPlayers> playerNames;
    // Played by the program: its answers are the strategy's, typed for all to see.
    OneBased<bool, kMaxPlayers> playedByProgram;
    // How well the program's player plays: 0 the best game (COMPUTER), 1 to
    // 3 less well (COMPUTER1 to COMPUTER3, 1 the weakest).
    OneBased<int, kMaxPlayers> weakerLevel;
    // The player the next turn proposes; during a turn, the one throwing.
    int currentPlayer = 1;
    int turnsPlayed = 0;
};

// The ranking is a table of people playing unaided: the program's players
// and every player of a game with hints stay out of it.
inline bool entersRanking(const GameState& state, int player) {
    return !state.options.hints && !state.playedByProgram[player];
}

}  // namespace poker

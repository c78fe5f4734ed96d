#pragma once
// What each turn of a game decided, kept for the review after it: the dice
// as they lay before every answer, the answers that stood, and what a hint
// suggested. Plain data, a few dozen bytes a turn, so a whole game of six
// players keeps under 2 kB.

#include <array>
#include <cstdint>
#include <vector>

#include "game/state.h"

namespace poker {

struct TurnRecord {
    static constexpr std::int8_t kNoSuggestion = -1;

    std::uint8_t player = 0;      // 1-6
    std::uint8_t throwsMade = 0;  // 1-3
    std::uint8_t category = 0;    // 1-13, the one scored
    // The faces after throws 1, 2 and 3, as far as they were made.
    std::array<std::array<std::uint8_t, kDice>, strategy::kMaxThrows> dice{};
    // The dice thrown again after throws 1 and 2, bit d for die d + 1. After
    // the last throw made, below the third, the answer kept all five: 0.
    std::array<std::uint8_t, strategy::kMaxThrows - 1> thrownAgain{};
    // What the fields opened holding as a hint, in the same terms: the dice
    // after throws 1 and 2, then the category; kNoSuggestion where none.
    std::array<std::int8_t, strategy::kMaxThrows> suggested{kNoSuggestion, kNoSuggestion,
                                                            kNoSuggestion};
};

// The turns of one game, in the order they were scored; a scoring taken
// back takes its record with it (pop_back), so the answer that stood in the
// end is the one counted.
using GameRecord = std::vector<TurnRecord>;

}  // namespace poker

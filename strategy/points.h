#pragma once
// What a throw earns in each category of the sheet. The one place the rules
// live: the game scores by them and the strategy plans by them.

#include <array>

namespace poker::strategy {

inline constexpr int kFaces = 6;
inline constexpr int kSheetCategories = 13;
// Categories 1-6 count one face each; the bonus comes when they reach its goal.
inline constexpr int kUpperCategories = 6;
inline constexpr int kUpperGoal = 63;
inline constexpr int kUpperBonus = 35;

// How many of the five dice show each face; index 0 is unused.
using FaceCounts = std::array<int, kFaces + 1>;

// Points (0-50) of a throw in category 1-13; 0 for any other number.
int points(int category, const FaceCounts& dice);

}  // namespace poker::strategy

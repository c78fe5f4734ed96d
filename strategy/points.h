#pragma once
// What a throw earns in each category of the sheet. The one place the rules
// live: the game scores by them and the strategy plans by them.

#include <array>

namespace poker::strategy {

inline constexpr int kDice = 5;
inline constexpr int kFaces = 6;
inline constexpr int kSheetCategories = 13;
// A turn is one throw of the five dice and up to two throws again.
inline constexpr int kMaxThrows = 3;
// Categories 1-6 count one face each. Each is weighed against its par, three
// dice of its face; the bonus comes when they reach the par of all six, 63.
inline constexpr int kUpperCategories = 6;
inline constexpr int kParDice = 3;
inline constexpr int kUpperGoal = kParDice * (1 + 2 + 3 + 4 + 5 + 6);
inline constexpr int kUpperBonus = 35;

// What three dice of face 1-6 earn.
constexpr int upperPar(int face) {
    return kParDice * face;
}
// What faces that earned `upperPoints` in all add at the end of the game.
constexpr int upperBonus(int upperPoints) {
    return upperPoints >= kUpperGoal ? kUpperBonus : 0;
}

// How many of the five dice show each face; index 0 is unused.
using FaceCounts = std::array<int, kFaces + 1>;

// Points (0-50) of a throw in category 1-13; 0 for any other number.
int points(int category, const FaceCounts& dice);

}  // namespace poker::strategy

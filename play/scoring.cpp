#include "play/scoring.h"

#include <algorithm>
#include <array>

#include "game/tables.h"
#include "play/score_sheet.h"

namespace poker {

namespace {

enum Category {
    tris = 7,
    poker = 8,
    full = 9,
    minima = 10,
    massima = 11,
    doppiaCoppia = 12,
    yatzee = 13,
};

struct Throw {
    std::array<int, 7> dicePerFace{};  // index 1-6
    int sum = 0;
    int mostOfOneFace = 0;

    explicit Throw(const DiceSet& dice) {
        for (int face : dice) {
            ++dicePerFace[static_cast<std::size_t>(face)];
            sum += face;
        }
        mostOfOneFace = *std::max_element(dicePerFace.begin(), dicePerFace.end());
    }

    int dice(int face) const { return dicePerFace[static_cast<std::size_t>(face)]; }

    // The longest row of consecutive faces that all show on some die.
    int longestRun() const {
        int longest = 0, run = 0;
        for (int face = 1; face <= 6; ++face) {
            run = dice(face) > 0 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    }

    // Three of one face and two of another; five alike is no full house.
    bool isFullHouse() const {
        bool three = false, two = false;
        for (int face = 1; face <= 6; ++face) {
            three = three || dice(face) == 3;
            two = two || dice(face) == 2;
        }
        return three && two;
    }
};

}  // namespace

int scoreCategory(int category, const DiceSet& dice) {
    const Throw t(dice);
    if (category >= 1 && category <= 6) return category * t.dice(category);
    switch (category) {
        case tris:
            return t.mostOfOneFace >= 3 ? t.sum : 0;
        case poker:
            return t.mostOfOneFace >= 4 ? 35 : 0;
        case full:
            return t.isFullHouse() ? 30 : 0;
        case minima:
            return t.longestRun() >= 4 ? 25 : 0;
        case massima:
            return t.longestRun() == 5 ? 40 : 0;
        case doppiaCoppia:
            return t.sum;
        case yatzee:
            return t.mostOfOneFace == 5 ? 50 : 0;
        default:
            return 0;
    }
}

void recordScore(GameState& state, console::Console& console, int player, int category,
                 int points) {
    console.locate(categoryRow(category), cellColumn(player));
    // The background is the field editor's black, which it always leaves behind.
    console.setColor(15);
    console.printUsing(state.scoreFormat, static_cast<float>(points));
    state.scoreSheet[player][category] = usedMark;
}

}  // namespace poker

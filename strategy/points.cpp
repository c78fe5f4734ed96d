/*
 * Scores a throw from its counts per face, so the order of the dice plays no part. Categories 1-6
 * are settled by one multiplication; the others draw on small helpers for the sum, the largest
 * count, the longest run and the full-house pattern. Nothing is kept between calls.
 */
#include "strategy/points.h"

#include <algorithm>

namespace poker::strategy {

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

int sumOf(const FaceCounts& dice) {
    int sum = 0;
    for (int face = 1; face <= kFaces; ++face) sum += face * dice[face];
    return sum;
}

// The search also covers the unused index 0, so that slot must stay 0.
int mostOfOneFace(const FaceCounts& dice) {
    return *std::max_element(dice.begin(), dice.end());
}

// The longest row of consecutive faces that all show on some die.
int longestRun(const FaceCounts& dice) {
    int longest = 0, run = 0;
    for (int face = 1; face <= kFaces; ++face) {
        // A missing face restarts the count: 1, 2, 4, 5, 6 gives 3, not 5.
        run = dice[face] > 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Three of one face and two of another; five alike is no full house.
bool isFullHouse(const FaceCounts& dice) {
    bool three = false, two = false;
    for (int face = 1; face <= kFaces; ++face) {
        three = three || dice[face] == 3;
        two = two || dice[face] == 2;
    }
    return three && two;
}

}  // namespace

int points(int category, const FaceCounts& dice) {
    if (category >= 1 && category <= kUpperCategories) return category * dice[category];
    switch (category) {
        case tris:
            return mostOfOneFace(dice) >= 3 ? sumOf(dice) : 0;
        case poker:
            return mostOfOneFace(dice) >= 4 ? 35 : 0;
        case full:
            return isFullHouse(dice) ? 30 : 0;
        case minima:
            // A row of five passes too: 2, 3, 4, 5, 6 earns 25 here and 40 in massima.
            return longestRun(dice) >= 4 ? 25 : 0;
        case massima:
            return longestRun(dice) == 5 ? 40 : 0;
        case doppiaCoppia:
            return sumOf(dice);
        case yatzee:
            return mostOfOneFace(dice) == 5 ? 50 : 0;
        default:
            return 0;
    }
}

}  // namespace poker::strategy

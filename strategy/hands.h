#pragma once
// Every hand of 0 to 5 dice, numbered once. A hand is what counts of a throw
// or of the dice kept from it: how many dice show each face, never their
// order. There are 462 of them; the 252 of five dice are the throws.

#include <array>
#include <cstdint>

#include "strategy/points.h"

namespace poker::strategy {

class Hands {
  public:
    static constexpr int kDice = strategy::kDice;
    static constexpr int kCount = 462;
    static constexpr int kThrows = 252;
    // Hands are numbered by size, so the throws come last.
    static constexpr int kFirstThrow = kCount - kThrows;

    Hands();

    const FaceCounts& counts(int hand) const { return counts_[hand]; }
    // The hand with one die of the face more; the hand must hold fewer than five.
    int withDie(int hand, int face) const { return withDie_[hand][face - 1]; }
    // The hands one die smaller, one for each face the hand shows, the first
    // repeated to fill the five places (the empty hand has none: all are 0).
    const std::array<std::int16_t, kDice>& smaller(int hand) const { return smaller_[hand]; }
    // The chance of throwing five dice and getting exactly this hand of five.
    double chance(int hand) const { return chances_[hand - kFirstThrow]; }
    // The points of the throw in a category 1-13.
    int points(int hand, int category) const { return points_[hand - kFirstThrow][category - 1]; }
    // The hand of the given faces (1-6), as many as there are.
    template <typename Faces>
    int handOf(const Faces& faces) const {
        int hand = 0;
        for (int face : faces) hand = withDie(hand, face);
        return hand;
    }

  private:
    std::array<FaceCounts, kCount> counts_{};
    std::array<std::array<std::int16_t, kFaces>, kCount> withDie_{};
    std::array<std::array<std::int16_t, kDice>, kCount> smaller_{};
    std::array<double, kThrows> chances_{};
    std::array<std::array<std::uint8_t, kSheetCategories>, kThrows> points_{};
};

}  // namespace poker::strategy

/*
 * Builds lookup tables over the hands of up to five dice, so that later queries are plain array
 * reads. The constructor lists the hands by size, then links each to its neighbours one die larger
 * or smaller by searching that list. Chances and points come last, for the five-dice hands at the
 * end. The empty hand gets number 0, which is where handOf starts.
 */
#include "strategy/hands.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace poker::strategy {

namespace {

// Every count of dice per face with the given total, in a fixed order.
void countsOfSize(int size, int face, FaceCounts& counts, std::vector<FaceCounts>& out) {
    if (face == kFaces) {
        counts[face] = size;
        out.push_back(counts);
        return;
    }
    for (int n = size; n >= 0; --n) {
        counts[face] = n;
        countsOfSize(size - n, face + 1, counts, out);
    }
}

double factorial(int n) {
    return n <= 1 ? 1.0 : n * factorial(n - 1);
}

}  // namespace

Hands::Hands() {
    std::vector<FaceCounts> all;
    for (int size = 0; size <= kDice; ++size) {
        FaceCounts counts{};
        countsOfSize(size, 1, counts, all);
    }
    // Checked before the copy, which would run past counts_ if the list were longer: 1 + 6 + 21 +
    // 56 + 126 + 252 = 462.
    if (all.size() != static_cast<std::size_t>(kCount))
        throw std::logic_error("the hands of five dice are miscounted");
    std::copy(all.begin(), all.end(), counts_.begin());

    const auto indexOf = [&](const FaceCounts& counts) {
        return static_cast<std::int16_t>(std::find(all.begin(), all.end(), counts) - all.begin());
    };
    for (int hand = 0; hand < kCount; ++hand) {
        const FaceCounts& counts = counts_[hand];
        int size = 0;
        for (int face = 1; face <= kFaces; ++face) size += counts[face];

        int parts = 0;
        for (int face = 1; face <= kFaces; ++face) {
            FaceCounts other = counts;
            ++other[face];
            withDie_[hand][face - 1] = size < kDice ? indexOf(other) : std::int16_t{-1};
            if (counts[face] > 0) {
                // One die of this face was added above, so taking two away leaves one fewer than
                // in counts.
                other[face] -= 2;
                smaller_[hand][parts++] = indexOf(other);
            }
        }
        for (int i = parts; i < kDice; ++i) smaller_[hand][i] = smaller_[hand][0];
    }

    const double throws = 6.0 * 6 * 6 * 6 * 6;
    for (int t = 0; t < kThrows; ++t) {
        const FaceCounts& counts = counts_[kFirstThrow + t];
        double orders = factorial(kDice);
        // Swapping equal dice makes no new order: three of one face and two of another give 120 /
        // (6 * 2) = 10 orders, a chance of 10 in 7776.
        for (int face = 1; face <= kFaces; ++face) orders /= factorial(counts[face]);
        chances_[t] = orders / throws;
        for (int c = 1; c <= kSheetCategories; ++c)
            points_[t][c - 1] = static_cast<std::uint8_t>(strategy::points(c, counts));
    }
}

}  // namespace poker::strategy

#pragma once
// An array indexed 1..N, the way the game counts players, categories, dice
// and ranks; an index outside that range is a bug and stops a debug build.

#include <array>
#include <cassert>

namespace poker {

template <typename T, int N>
struct OneBased {
    std::array<T, N> items{};

    T& operator[](int i) {
        assert(i >= 1 && i <= N);
        return items[static_cast<std::size_t>(i - 1)];
    }
    const T& operator[](int i) const {
        assert(i >= 1 && i <= N);
        return items[static_cast<std::size_t>(i - 1)];
    }
    static constexpr int size() { return N; }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    friend bool operator==(const OneBased&, const OneBased&) = default;
};

}  // namespace poker

#pragma once
// One whole game for one player with fixed keys and dice, played on the
// scripted backend: the screens a player sees, in the order they are seen.
// What the benchmarks draw, so that every run draws the same.

#include <cstddef>
#include <string>
#include <vector>

#include "console/model/screen.h"

namespace poker {

struct RecordedGame {
    std::vector<model::Screen> waits;  // the screen shown during every wait of the program
    std::size_t openingWaits = 0;      // how many of them belong to the opening
    model::Screen last;                // presented last, as the program ends
    // The keys the player typed after the opening's prompt, as terminal bytes.
    std::string keysAfterOpening;
};

RecordedGame playScriptedGame();

// How many of the screens differ from the one seen before them.
std::size_t distinctScreens(const std::vector<model::Screen>& waits, std::size_t from,
                            std::size_t to);

}  // namespace poker

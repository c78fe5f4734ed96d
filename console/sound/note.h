#pragma once
// One note or rest of a tune, as the notation reader gives it and as the
// console hands it to whatever sounds it.

namespace poker::sound {

struct Note {
    double hertz = 0;  // 0 for a rest
    double seconds = 0;
};

// However whatever sounds a tune behaves, the tune counts as over this long
// after its length has passed: the game is never held up by sound for longer.
inline constexpr double kLatestTuneLateness = 2.0;

}  // namespace poker::sound

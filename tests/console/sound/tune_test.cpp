/*
 * Parses short tunes into notes and checks their pitches in whole hertz and their lengths in
 * seconds; a rest has 0 hertz.
 */
#include "console/sound/tune.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace poker;
using namespace poker::sound;

namespace {
// The tune the program opens with: rests, lengths, a flat and a tempo.
const std::string kOpeningTune = "T180 o2 P2 P8 L8 GGG L2 E-P24 P8 L8 FFF L2 D";
}  // namespace

TEST(Tune, OpeningTuneHasEightNotesAtTheirPitches) {
    const auto notes = parseTune(kOpeningTune);
    std::vector<double> pitches;
    double total = 0;
    for (const Note& n : notes) {
        if (n.hertz != 0) pitches.push_back(n.hertz);
        total += n.seconds;
    }
    EXPECT_EQ(pitches, (std::vector<double>{392, 392, 392, 311, 349, 349, 349, 294}));
    // At T180 a whole note lasts 4/3 s, so a half is 12/18, an eighth 3/18 and P24 1/18, 61/18 in
    // all.
    EXPECT_NEAR(total, 61.0 / 18.0, 1e-9);  // about 3.4 s
}

TEST(Tune, CommandsAreCaseBlindAndOctavesShiftWithRounding) {
    // Rounding follows the octave shift: O6 C is 4186, not 16 times 262.
    const struct {
        const char* text;
        double hertz;
    } cases[] = {
        {"o2 C", 262}, {"O2 c", 262}, {"O6 C", 4186}, {"O0 C", 65}, {"O2 A", 440}, {"O3 B-", 932},
    };
    for (const auto& c : cases) {
        const auto notes = parseTune(c.text);
        ASSERT_EQ(notes.size(), 1u) << c.text;
        EXPECT_EQ(notes[0].hertz, c.hertz) << c.text;
    }
}

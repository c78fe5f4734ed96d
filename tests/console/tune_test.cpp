/*
 * Checks that a tune text becomes notes of the right pitch and length, and that playing it takes
 * the right time. A rest is a note of 0 hertz: it adds no pitch but counts towards the duration.
 * Playing runs on a scripted backend, whose clock, tone list and stop count the tests read
 * afterwards.
 */
#include "console/tune.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "support/scripted_backend.h"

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
    // At T180 a quarter lasts 1/3 s, so the three halves take 2 s, the eight eighths 4/3 s and P24
    // 1/18 s.
    EXPECT_NEAR(total, 61.0 / 18.0, 1e-9);  // about 3.4 s
}

TEST(Tune, PlayingSoundsSevenEighthsAndWaitsUntilTheTuneWasHeard) {
    const struct {
        const char* device;
        double lateness, returnsAt;
    } cases[] = {
        // Takes its samples faster than it plays them: the clock decides.
        {"early", -1.0, 61.0 / 18.0},
        {"on time", 0.0, 61.0 / 18.0},
        {"late", 0.25, 61.0 / 18.0 + 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        ScriptedBackend backend;
        backend.soundLateness = c.lateness;
        Console console(backend);
        backend.schedule(0.1, {"k"});  // a key does not cut the tune short
        playTune(console, kOpeningTune);
        EXPECT_NEAR(backend.now(), c.returnsAt, 1e-9);
        EXPECT_EQ(backend.tuneStops(), 1);
        ASSERT_EQ(backend.tones().size(), 8u);
        EXPECT_NEAR(backend.tones()[0].seconds, (1.0 / 6) * 7 / 8, 1e-12);
        EXPECT_NEAR(backend.tones()[0].at, 2.0 / 3 + 1.0 / 6, 1e-12);  // after the rests P2 P8
        // Tone 3 is the E flat, the first half note; rests are not in the list.
        EXPECT_NEAR(backend.tones()[3].seconds, (2.0 / 3) * 7 / 8, 1e-12);
        EXPECT_EQ(console.pollKey(), "k");
    }
}

TEST(Tune, AnInterruptionSilencesTheTune) {
    ScriptedBackend backend;
    Console console(backend);
    // The first G fills 5/6 s to 1 s, so this falls well before the end at 61/18 s.
    backend.scheduleInterrupt(1.0);
    EXPECT_THROW(playTune(console, kOpeningTune), ProgramExit);
    EXPECT_NEAR(backend.now(), 1.0, 1e-9);
    EXPECT_FALSE(backend.tuneSounding());
    EXPECT_EQ(backend.tuneStops(), 1);
}

// Rounding comes after the octave shift: 262 taken up four octaves would give 4192, not 4186.
TEST(Tune, CommandsAreCaseBlindAndOctavesShiftWithRounding) {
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

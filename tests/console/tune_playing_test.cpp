// The console plays a tune through the backend: each note sounds for 7/8 of
// its length, and the wait lasts until the device has sounded the last one.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/sound/tune.h"
#include "support/scripted_backend.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;
using namespace poker::sound;

namespace {
// The tune the program opens with: rests, lengths, a flat and a tempo.
const std::string kOpeningTune = "T180 o2 P2 P8 L8 GGG L2 E-P24 P8 L8 FFF L2 D";
}  // namespace

TEST(Tune, PlayingSoundsSevenEighthsAndWaitsUntilTheTuneWasHeard) {
    const struct {
        const char* device;
        double lateness, returnsAt;
    } cases[] = {
        // Takes its samples faster than it plays them: the clock decides.
        {"early", -1.0, 61.0 / 18.0},
        {"on time", 0.0, 61.0 / 18.0},
        {"late", 0.25, 61.0 / 18.0 + 0.25},
        // Says it needs longer than the allowance: the allowance decides.
        {"later than the allowance", 5.0, 61.0 / 18.0 + sound::kLatestTuneLateness},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        ScriptedBackend backend;
        backend.soundLateness = c.lateness;
        Console console(backend);
        backend.schedule(0.1, {"k"});  // a key does not cut the tune short
        console.playTune(parseTune(kOpeningTune));
        EXPECT_NEAR(backend.now(), c.returnsAt, 1e-9);
        EXPECT_EQ(backend.tuneStops(), 1);
        ASSERT_EQ(backend.tones().size(), 8u);
        EXPECT_NEAR(backend.tones()[0].seconds, (1.0 / 6) * 7 / 8, 1e-12);
        EXPECT_NEAR(backend.tones()[0].at, 2.0 / 3 + 1.0 / 6, 1e-12);  // after the rests P2 P8
        EXPECT_NEAR(backend.tones()[3].seconds, (2.0 / 3) * 7 / 8, 1e-12);
        EXPECT_EQ(console.pollKey(), "k");
    }
}

TEST(Tune, AnInterruptionSilencesTheTune) {
    ScriptedBackend backend;
    Console console(backend);
    backend.scheduleInterrupt(1.0);
    EXPECT_THROW(console.playTune(parseTune(kOpeningTune)), ProgramExit);
    EXPECT_NEAR(backend.now(), 1.0, 1e-9);
    EXPECT_FALSE(backend.tuneSounding());
    EXPECT_EQ(backend.tuneStops(), 1);
}

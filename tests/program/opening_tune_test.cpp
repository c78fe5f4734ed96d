// The opening tune as sound: the samples made from the game's own tune, and
// the real program playing them through ALSA's configuration, with a file for
// a sound card, or with a device that cannot be opened.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>
#include <thread>

#include "console/sound/tune.h"
#include "console/sound/tune_samples.h"
#include "program/flow.h"
#include "support/program_run.h"
#include "support/temporary_directory.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;
using namespace poker::sound;

namespace {

constexpr double kTuneSeconds = 61.0 / 18.0;
constexpr std::int64_t kTuneSamples = 162667;  // 61/18 s at 48000 Hz, rounded
// The opening waits this long after the tune before asking for a key.
constexpr double kPauseAfterTune = 1.0;

// What a listener tells apart in the samples: a stretch of sound at one
// pitch, or of silence (hertz 0).
struct Stretch {
    double hertz;
    std::int64_t samples;
};

// Silence is exact zeros; a faded tone is never zero, since its quietest
// sample is one fade step. The pitch comes from the zero crossings: their
// count over the time between the first and the last.
std::vector<Stretch> stretchesOf(const std::vector<std::int16_t>& samples) {
    std::vector<Stretch> stretches;
    std::size_t i = 0;
    while (i < samples.size()) {
        const bool sounding = samples[i] != 0;
        std::size_t end = i;
        std::int64_t crossings = 0, first = -1, last = -1;
        while (end < samples.size() && (samples[end] != 0) == sounding) {
            if (end > i && (samples[end] < 0) != (samples[end - 1] < 0)) {
                ++crossings;
                if (first < 0) first = static_cast<std::int64_t>(end);
                last = static_cast<std::int64_t>(end);
            }
            ++end;
        }
        double hertz = 0;
        if (sounding && crossings >= 2)
            hertz = static_cast<double>(crossings - 1) * kSampleRate /
                    (2.0 * static_cast<double>(last - first));
        stretches.push_back({hertz, static_cast<std::int64_t>(end - i)});
        i = end;
    }
    return stretches;
}

// The tune as heard: rests P2 P8, three G, E flat, then its eighth of
// silence with the rests P24 P8, three F, and D with its eighth of silence.
const std::vector<Stretch> kHeardTune = {
    {0, 40000}, {392, 7000},  {0, 1000},  {392, 7000},  {0, 1000}, {392, 7000},
    {0, 1000},  {311, 28000}, {0, 14667}, {349, 7000},  {0, 1000}, {349, 7000},
    {0, 1000},  {349, 7000},  {0, 1000},  {294, 28000}, {0, 4000},
};

void expectHeardTune(const std::vector<std::int16_t>& samples) {
    const std::vector<Stretch> heard = stretchesOf(samples);
    ASSERT_EQ(heard.size(), kHeardTune.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
        SCOPED_TRACE("stretch " + std::to_string(i));
        EXPECT_EQ(heard[i].samples, kHeardTune[i].samples);
        EXPECT_NEAR(heard[i].hertz, kHeardTune[i].hertz, 0.5);
    }
}

// A click is the level leaping: from silence to a loud sample, or from loud
// to silence. With the fade the level (the size of a sample, whatever its
// sign) moves by at most one fade step from one sample to the next.
void expectNoClick(const std::vector<std::int16_t>& samples) {
    const double fadeSamples = kFadeSeconds * kSampleRate;
    const int step = static_cast<int>(std::ceil(kToneAmplitude / fadeSamples));
    int loudest = 0, worst = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        const int level = std::abs(samples[i]), before = std::abs(samples[i - 1]);
        loudest = std::max(loudest, level);
        worst = std::max(worst, std::abs(level - before));
    }
    EXPECT_LE(worst, step);
    EXPECT_EQ(loudest, kToneAmplitude);
    EXPECT_LE(kToneAmplitude, 32767 / 4);  // a moderate volume
}

}  // namespace

TEST(OpeningTune, EachNoteAndRestLastsItsShareOfTheClockInSamples) {
    const std::vector<NoteSpan> spans = noteSpans(parseTune(kOpeningTune));
    const struct {
        double hertz;
        std::int64_t sounding, silent;
    } expected[] = {
        {0, 0, 32000},     {0, 0, 8000},       {392, 7000, 1000}, {392, 7000, 1000},
        {392, 7000, 1000}, {311, 28000, 4000}, {0, 0, 2667},      {0, 0, 8000},
        {349, 7000, 1000}, {349, 7000, 1000},  {349, 7000, 1000}, {294, 28000, 4000},
    };
    ASSERT_EQ(spans.size(), std::size(expected));
    std::int64_t at = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        SCOPED_TRACE("note " + std::to_string(i));
        EXPECT_EQ(spans[i].hertz, expected[i].hertz);
        EXPECT_EQ(spans[i].start, at);
        EXPECT_EQ(spans[i].soundEnd - spans[i].start, expected[i].sounding);
        EXPECT_EQ(spans[i].end - spans[i].soundEnd, expected[i].silent);
        at = spans[i].end;
    }
    EXPECT_EQ(at, kTuneSamples);
    EXPECT_NEAR(static_cast<double>(at) / kSampleRate, 3.4, 0.05);
}

TEST(OpeningTune, BoundariesFollowTheClockSoRoundingNeverDrifts) {
    // Eighteen notes of 1/18 s: 2666.67 samples each, exactly one second in all.
    const std::vector<NoteSpan> spans = noteSpans(parseTune("T180 L24 " + std::string(18, 'C')));
    ASSERT_EQ(spans.size(), 18u);
    EXPECT_EQ(spans[0].end, 2667);
    EXPECT_EQ(spans[1].end, 5333);
    EXPECT_EQ(spans[2].end, 8000);
    EXPECT_EQ(spans.back().end, kSampleRate);
}

TEST(OpeningTune, SoundsAsEightSquareNotesThatFadeAtTheirEdges) {
    const std::vector<std::int16_t> samples = squareWave(noteSpans(parseTune(kOpeningTune)));
    EXPECT_EQ(static_cast<std::int64_t>(samples.size()), kTuneSamples);
    expectHeardTune(samples);
    expectNoClick(samples);
}

namespace {

double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::int64_t fileSize(const std::filesystem::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<std::int64_t>(info.st_size) : -1;
}

// Watches a file grow on a thread of its own: when it last grew.
class GrowthWatch {
  public:
    explicit GrowthWatch(std::filesystem::path path)
        : path_(std::move(path)), thread_([this] { watch(); }) {}
    ~GrowthWatch() {
        stopping_ = true;
        thread_.join();
    }
    double lastGrowth() const { return lastGrowth_; }

  private:
    void watch() {
        std::int64_t size = -1;
        while (!stopping_) {
            const std::int64_t now = fileSize(path_);
            if (now > size) {
                size = now;
                lastGrowth_ = secondsNow();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::filesystem::path path_;
    std::atomic<bool> stopping_{false};
    std::atomic<double> lastGrowth_{0};
    std::thread thread_;
};

struct Opening {
    double keyAt = 0;     // the key that ended the last title letter's pause
    double promptAt = 0;  // "premere un tasto" on the screen
    bool prompted = false, alsaOnScreen = false, creditsFollowed = false;
    int status = -1;
};

const std::u32string kPrompt = U"premere un tasto per continuare";
const std::u32string kCredits = U"SCHIAPPE (1) o CAMPIONI (2) ?";
const std::string kUp = "\x1b[A";  // a key that ends a pause and types nothing

// Runs the program from `home` with ALSA's configuration from there, through
// the opening to the credits question, and ends it with Ctrl+C. `onPrompt`
// runs the moment the prompt shows.
Opening runOpening(const TemporaryDirectory& home, const std::function<void()>& onPrompt = {}) {
    Opening run;
    Pty pty(25, 80);
    const pid_t pid =
        startOnPty(pty, pokerBinary(), {}, home.path(),
                   {"HOME=" + home.path().string(),
                    "XDG_CONFIG_HOME=" + (home / ".config").string(), "ALSA_CONFIG_PATH"});
    if (pid <= 0) return run;
    // A key after each title letter ends its pause, so the tune starts at
    // the last one.
    for (int column : {30, 31, 32, 36, 37, 38, 39, 40}) {
        if (!pty.waitUntil(
                [column](const Emulator& e) { return e.at(12, column).character != U' '; }))
            break;
        run.keyAt = secondsNow();
        pty.type(kUp);
    }
    run.prompted = pty.waitUntil([](const Emulator& e) { return e.rowContains(17, kPrompt); });
    run.promptAt = secondsNow();
    if (onPrompt) onPrompt();
    run.alsaOnScreen = pty.emulator().anyRowContains(U"ALSA");
    run.creditsFollowed =
        pty.typeUntil(kUp, [](const Emulator& e) { return e.rowContains(13, kCredits); });
    run.alsaOnScreen = run.alsaOnScreen || pty.emulator().anyRowContains(U"ALSA");
    pty.type("\x03");
    run.status = waitForEnd(pid);
    return run;
}

void expectTheGameWentOn(const Opening& run) {
    ASSERT_TRUE(run.prompted);
    EXPECT_FALSE(run.alsaOnScreen);
    EXPECT_TRUE(run.creditsFollowed);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 130) << run.status;
    // The whole tune, then the pause: never less, whatever the device did.
    EXPECT_GE(run.promptAt - run.keyAt, kTuneSeconds + kPauseAfterTune);
}

}  // namespace

TEST(OpeningTune, TheProgramPlaysItOnTheDefaultDeviceBeforeItsPrompt) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    const char* sound = std::getenv("POKER_SOUND");
    if (sound && std::string_view(sound) == "none") GTEST_SKIP() << "the program is built silent";
    TemporaryDirectory home("poker-sound");
    const std::filesystem::path raw = home / "tune.raw";
    std::ofstream(home / ".asoundrc") << "pcm.!default { type file; slave.pcm \"null\"; file \""
                                      << raw.string() << "\"; format \"raw\" }\n";
    std::int64_t bytesAtPrompt = -1;
    double lastSampleAt = 0;
    Opening run;
    {
        GrowthWatch growth(raw);
        run = runOpening(home, [&] {
            bytesAtPrompt = fileSize(raw);
            lastSampleAt = growth.lastGrowth();
        });
    }
    expectTheGameWentOn(run);
    EXPECT_EQ(bytesAtPrompt, kTuneSamples * 2);  // every sample was out before the prompt

    std::ifstream in(raw, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    EXPECT_EQ(static_cast<std::int64_t>(samples.size()), kTuneSamples);
    expectHeardTune(samples);
    expectNoClick(samples);
    std::printf(
        "[ measured ] tune start to prompt %.3f s (tune %.3f s + pause %.0f s); "
        "last sample to prompt %.3f s\n",
        run.promptAt - run.keyAt, kTuneSeconds, kPauseAfterTune, run.promptAt - lastSampleAt);
}

class OpeningWithoutDevice : public ::testing::TestWithParam<const char*> {};

TEST_P(OpeningWithoutDevice, TakesTheTunesLengthInSilenceAndSaysNothing) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    TemporaryDirectory home("poker-sound");
    std::ofstream(home / ".asoundrc") << GetParam();
    const Opening run = runOpening(home);
    expectTheGameWentOn(run);
    std::printf("[ measured ] tune start to prompt %.3f s\n", run.promptAt - run.keyAt);
}

// Each of these makes ALSA print its complaint where it would be seen.
INSTANTIATE_TEST_SUITE_P(, OpeningWithoutDevice,
                         ::testing::Values("pcm.!default \"nosuchdevice\"\n",
                                           "pcm.!default { type nosuchplugin }\n",
                                           "pcm.!default { type file\n"));

TEST(OpeningTune, ASoundDeviceWhoseWritesTakeSecondsHoldsTheOpeningNoLongerThanItsBound) {
    if (!pokerBinary()) GTEST_SKIP() << "POKER_BINARY is not set";
    const char* sound = std::getenv("POKER_SOUND");
    if (sound && std::string_view(sound) == "none") GTEST_SKIP() << "the program is built silent";
    TemporaryDirectory home("poker-sound");
    // The samples go into a pipe whose reader takes nothing for four
    // seconds, then a little, then nothing for five more: the device's
    // writes wait seconds for it, past the end of the tune and the
    // allowance. The reader ends once the program lets the pipe go.
    std::ofstream(home / ".asoundrc")
        << "pcm.!default { type file; slave.pcm \"null\"; format \"raw\"; file \"| exec sh -c "
           "'sleep 4; head -c 48000 >/dev/null; sleep 5; exec cat >/dev/null'\" }\n";
    const Opening run = runOpening(home);
    expectTheGameWentOn(run);
    // However the device lags, the console stops waiting for it this long
    // after the tune's length, and lets it go within this patience.
    constexpr double kStopPatience = 0.25;
    // What a busy machine and the test's own looking add.
    constexpr double kSlack = 0.75;
    EXPECT_LE(run.promptAt - run.keyAt,
              kTuneSeconds + kLatestTuneLateness + kStopPatience + kPauseAfterTune + kSlack);
    std::printf("[ measured ] tune start to prompt %.3f s\n", run.promptAt - run.keyAt);
}

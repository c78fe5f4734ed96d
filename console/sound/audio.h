#pragma once
// Where the samples of the tune go. A sink sounds them on its own time and
// says how long until the last one will have been heard; the console waits
// for that, and never less than the tune's own length by the clock, so a sink
// without a sound device plays nothing and the tune still takes its time.

#include <cstdint>
#include <vector>

namespace poker::sound {

class AudioSink {
  public:
    virtual ~AudioSink();
    // Starts sounding mono 16-bit samples at kSampleRate; returns at once.
    virtual void start(std::vector<std::int16_t> samples) = 0;
    // Seconds until the last sample will have sounded; 0 once it has, or
    // when nothing is sounding (never started, or the device failed). Never
    // more than what is left of the tune's length and kLatestTuneLateness.
    virtual double secondsLeft() = 0;
    // Silences what still sounds and lets the device go. Never throws.
    virtual void stop() = 0;
};

class SilentAudio : public AudioSink {
  public:
    void start(std::vector<std::int16_t>) override {}
    double secondsLeft() override { return 0; }
    void stop() override {}
};

}  // namespace poker::sound

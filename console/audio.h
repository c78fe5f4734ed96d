#pragma once
// Where the tones of the tune go. The console does the waiting for a tone's
// length, so a sink only starts it and returns; one without a sound device
// plays nothing and the tune still takes its time.

class AudioSink {
  public:
    virtual ~AudioSink();
    // Starts a tone that ends by itself after `seconds`; returns at once.
    virtual void start(double hertz, double seconds) = 0;
};

class SilentAudio : public AudioSink {
  public:
    void start(double, double) override {}
};

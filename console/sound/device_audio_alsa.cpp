// The tune through ALSA's "default" device, which on desktops with PipeWire
// or PulseAudio leads to them through their ALSA plugins.
//
// The library is loaded when the first tune starts instead of being linked:
// a machine without it still runs the game, silently. Its error messages,
// which it would print on standard error (the player's screen), are muted
// before anything else is asked of it.
//
// A thread of its own feeds the device, so the tune never waits on the game's
// loop and does not break up on a busy machine. Every failure (no device, a
// busy one, an error in the middle) just ends the sound: the console then
// waits out the rest of the tune's length in silence.

#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

#include "console/sound/device_audio.h"
#include "console/sound/tune_samples.h"

namespace poker::sound {

namespace {

// About as much sound as the device holds ahead of what it plays: plenty to
// ride out a loaded machine, and it does not delay the start, since the
// whole tune is at hand.
constexpr unsigned kBufferMicroseconds = 500'000;
// A device that takes nothing for this many waits in a row has stopped.
constexpr int kWaitMilliseconds = 100;
constexpr int kWaitsBeforeGivingUp = 5;
// While the last samples play out, how often we look, and how long the
// amount still queued may stay unchanged before we stop believing it.
constexpr auto kDrainLook = std::chrono::milliseconds(10);
constexpr int kDrainLooksBeforeGivingUp = 50;
// While the sound lasts, the console asks again this often.
constexpr double kAskAgainSeconds = 0.01;
// How long stop() waits for the thread to let the device go.
constexpr auto kStopPatience = std::chrono::milliseconds(250);

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The few functions of the library we use, found by name.
struct Alsa {
    decltype(&snd_lib_error_set_handler) setErrorHandler;
    decltype(&snd_pcm_open) open;
    decltype(&snd_pcm_set_params) setParams;
    decltype(&snd_pcm_writei) write;
    decltype(&snd_pcm_wait) wait;
    decltype(&snd_pcm_recover) recover;
    decltype(&snd_pcm_state) state;
    decltype(&snd_pcm_start) start;
    decltype(&snd_pcm_delay) delay;
    decltype(&snd_pcm_drop) drop;
    decltype(&snd_pcm_close) close;
};

void silently(const char*, int, const char*, int, const char*, ...) {}

// Loaded once for the life of the program; nothing when it is missing.
const Alsa* alsa() {
    static const std::optional<Alsa> loaded = []() -> std::optional<Alsa> {
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) return std::nullopt;
        Alsa functions{};
        bool complete = true;
        auto find = [&](auto& function, const char* name) {
            void* symbol = dlsym(library, name);
            complete = complete && symbol != nullptr;
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(symbol);
        };
        find(functions.setErrorHandler, "snd_lib_error_set_handler");
        find(functions.open, "snd_pcm_open");
        find(functions.setParams, "snd_pcm_set_params");
        find(functions.write, "snd_pcm_writei");
        find(functions.wait, "snd_pcm_wait");
        find(functions.recover, "snd_pcm_recover");
        find(functions.state, "snd_pcm_state");
        find(functions.start, "snd_pcm_start");
        find(functions.delay, "snd_pcm_delay");
        find(functions.drop, "snd_pcm_drop");
        find(functions.close, "snd_pcm_close");
        if (!complete) {
            dlclose(library);
            return std::nullopt;
        }
        functions.setErrorHandler(silently);
        return functions;
    }();
    return loaded ? &*loaded : nullptr;
}

// What the sink and its thread share. The thread may outlive the sink when a
// device hangs in a call, so this outlives both.
struct Playback {
    std::atomic<bool> stopping{false};
    std::atomic<double> lastSampleAt{0};  // by now(): when the last sample will have sounded
    double latest = 0;                    // past this, the sound is not waited for
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;  // under mutex

    bool isFinished() {
        std::lock_guard lock(mutex);
        return finished;
    }
};

class Player {
  public:
    Player(const Alsa& alsa, Playback& playback, std::vector<std::int16_t> samples)
        : alsa_(alsa), playback_(playback), samples_(std::move(samples)) {}

    void run() {
        snd_pcm_t* pcm = nullptr;
        // Without blocking: a device that is busy says so at once.
        if (alsa_.open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) == 0) {
            if (alsa_.setParams(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                kSampleRate, 1, kBufferMicroseconds) == 0 &&
                feed(pcm))
                playOut(pcm);
            alsa_.close(pcm);  // drops whatever is left when we stopped early
        }
        std::lock_guard lock(playback_.mutex);
        playback_.finished = true;
        playback_.ended.notify_all();
    }

  private:
    // Writes every sample; false when the device failed or we were stopped.
    bool feed(snd_pcm_t* pcm) {
        int idleWaits = 0;
        while (written_ < samples_.size()) {
            if (playback_.stopping) return false;
            const snd_pcm_sframes_t n =
                alsa_.write(pcm, samples_.data() + written_, samples_.size() - written_);
            if (n > 0) {
                written_ += static_cast<std::size_t>(n);
                idleWaits = 0;
                expectEnd(pcm);
                continue;
            }
            int error = static_cast<int>(n);
            if (n == -EAGAIN) {
                error = alsa_.wait(pcm, kWaitMilliseconds);
                if (error == 0 && ++idleWaits >= kWaitsBeforeGivingUp) return false;
                if (error >= 0) continue;
            }
            // An underrun or a suspend: prepared again, the tune goes on.
            if (alsa_.recover(pcm, error, 1) < 0) return false;
        }
        return true;
    }

    // Waits until what was written has been heard.
    void playOut(snd_pcm_t* pcm) {
        // A tune shorter than the buffer has not started by itself.
        if (alsa_.state(pcm) == SND_PCM_STATE_PREPARED && alsa_.start(pcm) < 0) return;
        snd_pcm_sframes_t before = -1;
        int unchanged = 0;
        while (!playback_.stopping) {
            snd_pcm_sframes_t queued = 0;
            // An error here is the underrun of a device that has run dry.
            if (alsa_.delay(pcm, &queued) < 0 || queued <= 0) return;
            expectEndAfter(queued);
            unchanged = queued == before ? unchanged + 1 : 0;
            if (unchanged >= kDrainLooksBeforeGivingUp) return;
            before = queued;
            std::this_thread::sleep_for(kDrainLook);
        }
    }

    // Tells the console when the last sample will sound: what the device
    // still holds, then what is not written yet.
    void expectEnd(snd_pcm_t* pcm) {
        snd_pcm_sframes_t queued = 0;
        if (alsa_.delay(pcm, &queued) == 0) expectEndAfter(queued);
    }
    void expectEndAfter(snd_pcm_sframes_t queued) {
        const auto frames =
            static_cast<double>(queued) + static_cast<double>(samples_.size() - written_);
        playback_.lastSampleAt = now() + std::max(0.0, frames) / kSampleRate;
    }

    const Alsa& alsa_;
    Playback& playback_;
    std::vector<std::int16_t> samples_;
    std::size_t written_ = 0;
};

class AlsaAudio : public AudioSink {
  public:
    ~AlsaAudio() override { stop(); }

    void start(std::vector<std::int16_t> samples) override {
        stop();
        const Alsa* library = alsa();
        if (!library || samples.empty()) return;
        auto playback = std::make_shared<Playback>();
        const double length = static_cast<double>(samples.size()) / kSampleRate;
        playback->lastSampleAt = now() + length;
        playback->latest = now() + length + kLatestTuneLateness;
        // The program's signals are the main thread's to take; this one must
        // not be interrupted by them. A fault of its own still reaches the
        // handlers that hand the terminal back.
        sigset_t all, before;
        sigfillset(&all);
        for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS})
            sigdelset(&all, fault);
        pthread_sigmask(SIG_SETMASK, &all, &before);
        try {
            thread_ = std::thread([library, playback, samples = std::move(samples)]() mutable {
                Player(*library, *playback, std::move(samples)).run();
            });
            playback_ = std::move(playback);
        } catch (const std::system_error&) {
            // No thread, no sound: the tune is waited out in silence.
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }

    double secondsLeft() override {
        if (!playback_ || playback_->isFinished()) return 0;
        const double at = now();
        if (at >= playback_->latest) return 0;
        // A device that took long over a write may expect its last sample
        // past the bound: it is not waited for beyond it.
        const double end = std::min<double>(playback_->lastSampleAt, playback_->latest);
        return std::max(kAskAgainSeconds, end - at);
    }

    void stop() override {
        if (!playback_) return;
        playback_->stopping = true;
        bool finished = false;
        {
            std::unique_lock lock(playback_->mutex);
            finished = playback_->ended.wait_for(lock, kStopPatience,
                                                 [this] { return playback_->finished; });
        }
        // A device stuck in a call keeps its thread; the game goes on without it.
        if (finished)
            thread_.join();
        else
            thread_.detach();
        playback_.reset();
    }

  private:
    std::shared_ptr<Playback> playback_;
    std::thread thread_;
};

}  // namespace

std::unique_ptr<AudioSink> makeDeviceAudio() {
    return std::make_unique<AlsaAudio>();
}

}  // namespace poker::sound

// Built without a sound library: the tune is silent, and still takes its time.

#include "console/sound/device_audio.h"

namespace poker::sound {

std::unique_ptr<AudioSink> makeDeviceAudio() {
    return std::make_unique<SilentAudio>();
}

}  // namespace poker::sound

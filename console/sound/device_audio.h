#pragma once
// The sound sink of the real program: the machine's sound device where the
// build and the machine have one, silence otherwise.

#include <memory>

#include "console/sound/audio.h"

namespace poker::sound {

std::unique_ptr<AudioSink> makeDeviceAudio();

}  // namespace poker::sound

/*
 * Defines the sink's virtual destructor, so deleting through the base works.
 */
#include "console/sound/audio.h"

namespace poker::sound {

AudioSink::~AudioSink() = default;

}  // namespace poker::sound

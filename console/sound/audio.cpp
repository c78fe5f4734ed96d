#include "console/sound/audio.h"

AudioSink::~AudioSink() = default;

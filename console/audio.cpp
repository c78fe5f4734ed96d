/*
 * Holds the sink's out-of-line destructor, which derived sinks need to link.
 */
#include "console/audio.h"

AudioSink::~AudioSink() = default;

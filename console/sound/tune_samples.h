#pragma once
// A tune as sound: where each note starts and stops, counted in samples, and
// the square wave that fills it. Pure arithmetic, no device: every backend
// that makes the tune audible shares it.

#include <cstdint>
#include <vector>

#include "console/sound/note.h"

namespace poker::sound {

constexpr int kSampleRate = 48000;
// Peak of the wave: well below full scale, since a square wave is loud for its peak.
constexpr std::int16_t kToneAmplitude = 5000;
// Each tone rises from silence and falls back to it over this long, so its
// edges do not click.
constexpr double kFadeSeconds = 0.004;

// Sample indices, from the tune's first sample: the note sounds in
// [start, soundEnd) and is silent in [soundEnd, end). A rest has
// soundEnd == start.
struct NoteSpan {
    double hertz = 0;
    std::int64_t start = 0, soundEnd = 0, end = 0;
};

// Every boundary is the cumulative time rounded to a sample, never a sum of
// rounded lengths, so rounding does not drift over the tune. A note sounds
// for 7/8 of its length.
std::vector<NoteSpan> noteSpans(const std::vector<Note>& notes, int rate = kSampleRate);

// Mono 16-bit samples of the whole tune: one entry per sample up to the last
// span's end.
std::vector<std::int16_t> squareWave(const std::vector<NoteSpan>& spans, int rate = kSampleRate);

}  // namespace poker::sound

#include "console/sound/tune_samples.h"

#include <algorithm>
#include <cmath>

namespace poker::sound {

namespace {

// Rounds half away from zero as std::llround does, without the maths library
// (which the program then need not load); exact for anything below 2^52.
std::int64_t rounded(double x) {
    auto whole = static_cast<std::int64_t>(x);
    const double rest = x - static_cast<double>(whole);
    if (rest >= 0.5) ++whole;
    if (rest <= -0.5) --whole;
    return whole;
}

}  // namespace

std::vector<NoteSpan> noteSpans(const std::vector<Note>& notes, int rate) {
    std::vector<NoteSpan> spans;
    spans.reserve(notes.size());
    auto sampleAt = [rate](double seconds) { return rounded(seconds * rate); };
    double elapsed = 0;
    std::int64_t start = 0;
    for (const Note& note : notes) {
        NoteSpan span{note.hertz, start, start, 0};
        if (note.hertz > 0) span.soundEnd = sampleAt(elapsed + note.seconds * 7 / 8);
        elapsed += note.seconds;
        span.end = sampleAt(elapsed);
        start = span.end;
        spans.push_back(span);
    }
    return spans;
}

std::vector<std::int16_t> squareWave(const std::vector<NoteSpan>& spans, int rate) {
    // Sample counts are 64-bit, indices are as wide as the platform's size_t
    // (32 bits in the page): a tune's few hundred thousand samples fit either.
    std::vector<std::int16_t> samples(
        spans.empty() ? 0 : static_cast<std::size_t>(spans.back().end), 0);
    const auto fullFade = rounded(kFadeSeconds * rate);
    for (const NoteSpan& span : spans) {
        const std::int64_t length = span.soundEnd - span.start;
        // A tone too short for two whole fades fades for half its length each way.
        const std::int64_t fade = std::max<std::int64_t>(1, std::min(fullFade, length / 2));
        for (std::int64_t i = 0; i < length; ++i) {
            const double cycles = static_cast<double>(i) * span.hertz / rate;
            const double level = cycles - std::floor(cycles) < 0.5 ? 1.0 : -1.0;
            const std::int64_t fromEdge = std::min(i + 1, length - i);
            const double gain =
                std::min(1.0, static_cast<double>(fromEdge) / static_cast<double>(fade));
            samples[static_cast<std::size_t>(span.start + i)] =
                static_cast<std::int16_t>(rounded(level * gain * kToneAmplitude));
        }
    }
    return samples;
}

}  // namespace poker::sound

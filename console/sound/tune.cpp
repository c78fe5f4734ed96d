/*
 * Turns the notation into a list of notes in one pass from left to right. Reader hands out command
 * letters and the numbers behind them, while parseTune keeps tempo, length and octave as running
 * state, so a T, O or L affects just what follows it. Numbers out of range are clamped, not
 * refused.
 */
#include "console/sound/tune.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace poker::sound {

namespace {

// The twelve semitones of octave 6, from C.
constexpr int kOctaveSix[12] = {4186, 4435, 4699, 4978, 5274, 5588,
                                5920, 6272, 6645, 7040, 7459, 7902};
// Semitone of each letter A-G within its octave.
constexpr int kLetterSemitone[7] = {9, 11, 0, 2, 4, 5, 7};

// Halving by an integer shift, rounding up when the last bit shifted out is 1.
int frequency(int semitone, int octave) {
    const int shift = 6 - octave;
    const int hz = kOctaveSix[semitone];
    if (shift <= 0) return hz;
    // C sharp in octave 5: 4435 >> 1 is 2217, and the lost 1 makes it 2218.
    return (hz >> shift) + ((hz >> (shift - 1)) & 1);
}

class Reader {
  public:
    explicit Reader(std::string_view text) : text_(text) {}
    bool done() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
        return pos_ >= text_.size();
    }
    // Needs a character left: call it after done() gave false or peek() true.
    char next() {
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
    }
    bool peek(char ch) const { return pos_ < text_.size() && text_[pos_] == ch; }
    // A number, or `fallback` when none follows.
    int number(int fallback) {
        // Spaces are not skipped here, so "T 90" leaves the tempo as it was.
        if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_])))
            return fallback;
        int value = 0;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
            value = value * 10 + (text_[pos_++] - '0');
        return value;
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<Note> parseTune(std::string_view text) {
    int tempo = 120, length = 4, octave = 4;
    // Reads the tempo at the time of the call: at 120, a quarter (n = 4) lasts 240 / 480 = 0.5
    // seconds.
    auto seconds = [&](int n) { return 240.0 / (tempo * n); };
    std::vector<Note> notes;
    Reader in(text);
    while (!in.done()) {
        const char command = in.next();
        if (command == 'T') {
            tempo = std::clamp(in.number(tempo), 32, 255);
        } else if (command == 'O') {
            octave = std::clamp(in.number(octave), 0, 6);
        } else if (command == 'L') {
            length = std::clamp(in.number(length), 1, 64);
        } else if (command == 'P') {
            notes.push_back({0, seconds(std::clamp(in.number(length), 1, 64))});
        } else if (command >= 'A' && command <= 'G') {
            int semitone = kLetterSemitone[command - 'A'];
            int noteOctave = octave;
            if (in.peek('-')) {
                in.next();
                // C flat goes from 0 to -1, then to 11 in the octave below.
                if (--semitone < 0) semitone += 12, --noteOctave;
            } else if (in.peek('#') || in.peek('+')) {
                in.next();
                if (++semitone > 11) semitone -= 12, ++noteOctave;
            }
            // C flat in octave 0 would give -1, B sharp in octave 6 would give 7.
            noteOctave = std::clamp(noteOctave, 0, 6);
            // A length written on the note holds for it alone.
            notes.push_back({static_cast<double>(frequency(semitone, noteOctave)),
                             seconds(std::clamp(in.number(length), 1, 64))});
        }
        // Anything else is a command the game never uses: passed over.
    }
    return notes;
}

}  // namespace poker::sound

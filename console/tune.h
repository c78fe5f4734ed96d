#pragma once
// The little music notation of the opening tune: tempo T, octave O, length L,
// rests P, notes A-G with "-" for flat ("#" or "+" for sharp).

#include <string_view>
#include <vector>

#include "console/note.h"

class Console;

std::vector<Note> parseTune(std::string_view text);

// Plays every note to the end before returning; a note sounds for 7/8 of its
// length and is silent for the rest (see tune_samples.h).
void playTune(Console& console, std::string_view text);

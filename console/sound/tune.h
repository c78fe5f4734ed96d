#pragma once
// The little music notation of the opening tune: tempo T, octave O, length L,
// rests P, notes A-G with "-" for flat ("#" or "+" for sharp).

#include <string_view>
#include <vector>

#include "console/sound/note.h"

namespace poker::sound {

std::vector<Note> parseTune(std::string_view text);

}  // namespace poker::sound

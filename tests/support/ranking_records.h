#pragma once
// A record of a ranking file as the file holds it: the name in its places,
// blanks after it, and the score right-aligned in its own.

#include <string>

#include "rankings/records.h"

namespace poker {

inline std::string rankingRecord(std::string name, int score) {
    name.resize(kNameBytes, ' ');
    const std::string digits = std::to_string(score);
    return name + std::string(kScoreBytes - digits.size(), ' ') + digits;
}

}  // namespace poker

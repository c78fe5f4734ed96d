#pragma once
// The names of the keys the game looks at, as the key texts the console hands
// out: one character for an ordinary key, code 0 and the PC scan code for a
// key without a character code. Pure names, so that whoever only decodes or
// compares keys needs nothing else of the console.

#include <string>
#include <string_view>

namespace poker::keys {
inline const std::string enter = "\r";
inline const std::string tab = "\t";
inline const std::string backspace = "\b";
inline const std::string escape = "\x1b";
inline std::string extended(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}
inline const std::string shiftTab = extended(15);
inline const std::string home = extended(71);
inline const std::string up = extended(72);
inline const std::string pageUp = extended(73);
inline const std::string left = extended(75);
inline const std::string right = extended(77);
inline const std::string end = extended(79);
inline const std::string down = extended(80);
inline const std::string pageDown = extended(81);
inline const std::string insert = extended(82);
inline const std::string del = extended(83);
inline bool isExtended(std::string_view key) {
    return key.size() == 2 && key[0] == '\0';
}
inline int scanCode(std::string_view key) {
    return static_cast<unsigned char>(key[1]);
}
}  // namespace poker::keys

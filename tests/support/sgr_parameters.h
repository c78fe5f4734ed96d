#pragma once
// What a terminal is told of its pen: the parameters of the SGR sequences
// in the bytes a program wrote, for tests that look at which kinds it used.

#include <string>
#include <vector>

namespace poker {

// The parameters of every SGR in `bytes`.
inline std::vector<std::string> sgrParameters(const std::string& bytes) {
    std::vector<std::string> out;
    for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
         at = bytes.find("\x1b[", at + 1)) {
        const std::size_t end = bytes.find_first_not_of("0123456789;", at + 2);
        if (end == std::string::npos || bytes[end] != 'm') continue;
        std::string parameters = bytes.substr(at + 2, end - at - 2);
        for (std::size_t from = 0;;) {
            const std::size_t semicolon = parameters.find(';', from);
            out.push_back(parameters.substr(from, semicolon - from));
            if (semicolon == std::string::npos) break;
            from = semicolon + 1;
        }
    }
    return out;
}

}  // namespace poker

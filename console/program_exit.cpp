#include "console/program_exit.h"

#include <string_view>

namespace poker::console {

namespace {

// Where the first line of `text`, longer than a line, ends: at its last
// blank that leaves it kMessageColumns at most, one outside parentheses where
// there is such, and else at the width itself.
std::size_t lineEnd(std::string_view text) {
    std::size_t anyBlank = 0, outside = 0;
    int depth = 0;
    for (std::size_t at = 1; at <= kMessageColumns && at < text.size(); ++at) {
        const char c = text[at];
        if (c == ' ') {
            anyBlank = at;
            if (depth == 0) outside = at;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        }
    }
    if (outside != 0) return outside;
    return anyBlank != 0 ? anyBlank : kMessageColumns;
}

}  // namespace

std::vector<std::string> messageLines(const ProgramExit& exit) {
    const std::string whole = exit.message + exit.detail;
    std::vector<std::string> lines;
    std::string_view rest = whole;
    while (rest.size() > kMessageColumns) {
        const std::size_t end = lineEnd(rest);
        lines.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    if (!rest.empty()) lines.emplace_back(rest);
    return lines;
}

}  // namespace poker::console

// The code map, docs/architecture.md, kept true: every name it places beside a
// file, "`name` (`path`)" or a list "`a`, `b` and `c` (`path`)", must be
// defined in that file. Read from the map itself, so a name moved or renamed
// without the map fails here, with the map's line.
//
// "Defined" is read from the text, as a reader would, not by a compiler: a
// function or member declared with its type before it (`Class::name(` outside
// its class, or `name` inside the body of `class Class`), a type
// (`struct|class|enum|union name` with a body, or `using name =`), a constant
// or field (`type name =`, `type name;`). Comments and string literals do not
// count, nor do calls and uses. A qualifier that is not a class of the file
// must be one of its namespaces (`render::readTerminfo` in a file of
// `namespace poker::render`).

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::filesystem::path kSourceDir = POKER_SOURCE_DIR;

struct Placement {
    std::string name;
    std::string path;
    int line = 0;  // of the map, for the message
};

bool operator==(const Placement& a, const Placement& b) {
    return a.name == b.name && a.path == b.path;
}

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isWordChar(char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) != 0 || ch == '_';
}

// An identifier, or identifiers joined by ::, a destructor's ~ allowed.
bool isName(std::string_view text) {
    std::size_t i = 0;
    for (;;) {
        if (i < text.size() && text[i] == '~') ++i;
        const std::size_t start = i;
        if (i >= text.size() || std::isdigit(static_cast<unsigned char>(text[i])) != 0)
            return false;
        while (i < text.size() && isWordChar(text[i])) ++i;
        if (i == start) return false;
        if (i == text.size()) return true;
        if (text.substr(i, 2) != "::") return false;
        i += 2;
    }
}

// A file of the tree: a path with a directory and an extension.
bool isFilePath(std::string_view text) {
    const auto slash = text.rfind('/');
    return slash != std::string_view::npos && text.find("::") == std::string_view::npos &&
           text.find(' ') == std::string_view::npos &&
           text.find('.', slash) != std::string_view::npos;
}

struct CodeSpan {
    std::string text;
    std::size_t open = 0, close = 0;  // the positions of its two backticks
    int line = 0;
};

std::vector<CodeSpan> codeSpans(std::string_view markdown) {
    std::vector<CodeSpan> spans;
    int line = 1;
    for (std::size_t i = 0; i < markdown.size(); ++i) {
        if (markdown[i] == '\n') ++line;
        if (markdown[i] != '`') continue;
        const std::size_t close = markdown.find('`', i + 1);
        if (close == std::string_view::npos) break;
        spans.push_back({std::string(markdown.substr(i + 1, close - i - 1)), i, close, line});
        for (std::size_t k = i; k < close; ++k)
            if (markdown[k] == '\n') ++line;
        i = close;
    }
    return spans;
}

// Runs of white space as one blank, as Markdown reads them.
std::string collapsed(std::string_view text) {
    std::string out;
    for (char ch : text) {
        const bool blank = std::isspace(static_cast<unsigned char>(ch)) != 0;
        if (blank && !out.empty() && out.back() == ' ') continue;
        out += blank ? ' ' : ch;
    }
    return out;
}

// Every name the map places in a file. A span directly before "(`file`" is
// placed there; so is each span before it that a list separator joins. What
// stands there and is no name is reported as such, so that a slip in the map
// is not silently left unchecked.
std::vector<Placement> placementsIn(std::string_view map) {
    std::vector<Placement> placements;
    const std::vector<CodeSpan> spans = codeSpans(map);
    const auto between = [&](std::size_t k) {
        return collapsed(
            map.substr(spans[k - 1].close + 1, spans[k].open - spans[k - 1].close - 1));
    };
    for (std::size_t p = 1; p < spans.size(); ++p) {
        if (!isFilePath(spans[p].text) || between(p) != " (") continue;
        std::size_t k = p - 1;
        placements.push_back({spans[k].text, spans[p].text, spans[k].line});
        while (k > 0 && isName(spans[k - 1].text)) {
            const std::string joint = between(k);
            if (joint != ", " && joint != " and " && joint != ", and ") break;
            --k;
            placements.push_back({spans[k].text, spans[p].text, spans[k].line});
        }
    }
    return placements;
}

// The source with its comments and literals blanked out, lines kept, so that
// neither a mention in a comment nor a brace in a string is taken for code.
std::string codeOnly(std::string_view source) {
    std::string code(source);
    std::size_t i = 0;
    const auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < code.size(); ++k)
            if (code[k] != '\n') code[k] = ' ';
    };
    while (i < code.size()) {
        if (code.compare(i, 2, "//") == 0) {
            const std::size_t end = code.find('\n', i);
            blank(i, end);
            i = end == std::string::npos ? code.size() : end;
        } else if (code.compare(i, 2, "/*") == 0) {
            const std::size_t end = code.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? code.size() : end + 2;
            blank(i, stop);
            i = stop;
        } else if (code[i] == '"' || (code[i] == '\'' && (i == 0 || !isWordChar(code[i - 1])))) {
            const char quote = code[i];
            std::size_t k = i + 1;
            while (k < code.size() && code[k] != quote && code[k] != '\n')
                k += code[k] == '\\' ? 2 : 1;
            blank(i, k + 1);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return code;
}

// The words before which a name is used, not declared.
bool isStatementWord(std::string_view word) {
    static constexpr std::string_view kWords[] = {
        "return", "throw",     "else",     "case",     "goto",   "new",    "delete",
        "do",     "co_return", "co_await", "co_yield", "sizeof", "alignof"};
    for (std::string_view w : kWords)
        if (word == w) return true;
    return false;
}

// Whether `prefix`, what stands on the line before a name, is a declaration's
// type: type-like characters only, and a last word that starts no statement.
bool isTypePrefix(std::string_view prefix) {
    std::string lastWord;
    bool hasWord = false;
    std::string word;
    for (char ch : std::string(prefix) + ' ') {
        if (isWordChar(ch)) {
            word += ch;
            continue;
        }
        if (!word.empty()) {
            lastWord = word;
            hasWord = true;
            word.clear();
        }
        if (std::string_view(" \t:<>,*&[]~").find(ch) == std::string_view::npos) return false;
    }
    return hasWord && !isStatementWord(lastWord);
}

// The word that ends just before `end`, skipping blanks.
std::string wordBefore(std::string_view code, std::size_t end) {
    while (end > 0 && (code[end - 1] == ' ' || code[end - 1] == '\t')) --end;
    std::size_t start = end;
    while (start > 0 && isWordChar(code[start - 1])) --start;
    return std::string(code.substr(start, end - start));
}

// The bodies, as [open brace, close brace], of `class name` or `struct name`.
std::vector<std::pair<std::size_t, std::size_t>> classBodies(std::string_view code,
                                                             std::string_view name) {
    std::vector<std::pair<std::size_t, std::size_t>> bodies;
    for (std::string_view keyword : {"class", "struct"}) {
        const std::string head = std::string(keyword) + " " + std::string(name);
        for (std::size_t at = code.find(head); at != std::string_view::npos;
             at = code.find(head, at + 1)) {
            const std::size_t after = at + head.size();
            if ((at > 0 && isWordChar(code[at - 1])) ||
                (after < code.size() && isWordChar(code[after])))
                continue;
            const std::size_t open = code.find_first_of("{;", after);
            if (open == std::string_view::npos || code[open] == ';') continue;
            int depth = 0;
            for (std::size_t k = open; k < code.size(); ++k) {
                if (code[k] == '{') ++depth;
                if (code[k] == '}' && --depth == 0) {
                    bodies.emplace_back(open, k);
                    break;
                }
            }
        }
    }
    return bodies;
}

bool inNamespace(std::string_view code, std::string_view name) {
    for (std::size_t at = code.find("namespace "); at != std::string_view::npos;
         at = code.find("namespace ", at + 1)) {
        std::size_t k = at + 10;
        const std::size_t end = code.find_first_of("{;\n", k);
        const std::string path(code.substr(k, end - k));
        std::size_t from = 0;
        for (;;) {
            const std::size_t sep = path.find("::", from);
            std::string part = path.substr(from, sep - from);
            part.erase(part.find_last_not_of(' ') + 1);
            if (part == name) return true;
            if (sep == std::string::npos) break;
            from = sep + 2;
        }
    }
    return false;
}

// Whether `source` defines `name` (see the file's opening).
bool defines(std::string_view source, std::string_view name) {
    const std::string code = codeOnly(source);
    const std::size_t split = name.rfind("::");
    std::string last(split == std::string_view::npos ? name : name.substr(split + 2));
    std::string owner;  // the innermost qualifier, if any
    if (split != std::string_view::npos) {
        const std::size_t before = name.rfind("::", split - 1);
        owner =
            std::string(name.substr(before == std::string_view::npos ? 0 : before + 2,
                                    split - (before == std::string_view::npos ? 0 : before + 2)));
    }
    const bool destructor = !last.empty() && last[0] == '~';
    if (destructor) last.erase(0, 1);
    std::vector<std::pair<std::size_t, std::size_t>> bodies;
    if (!owner.empty()) bodies = classBodies(code, owner);
    const bool ownerIsNamespace = !owner.empty() && inNamespace(code, owner);

    for (std::size_t at = code.find(last); at != std::string::npos; at = code.find(last, at + 1)) {
        const std::size_t after = at + last.size();
        if ((at > 0 && isWordChar(code[at - 1])) ||
            (after < code.size() && isWordChar(code[after])))
            continue;
        std::size_t start = at;  // of the name as written, qualifier included
        if (destructor) {
            if (start == 0 || code[start - 1] != '~') continue;
            --start;
        }
        std::string writtenOwner;
        if (start >= 2 && code.compare(start - 2, 2, "::") == 0) {
            writtenOwner = wordBefore(code, start - 2);
            start -= 2 + writtenOwner.size();
            while (start >= 2 && code.compare(start - 2, 2, "::") == 0)
                start -= 2 + wordBefore(code, start - 2).size();
        }
        // A member of something: a use.
        if ((start > 0 && code[start - 1] == '.') ||
            (start >= 2 && code.compare(start - 2, 2, "->") == 0))
            continue;
        std::size_t next = after;
        while (next < code.size() && (code[next] == ' ' || code[next] == '\t')) ++next;
        const char follow = next < code.size() ? code[next] : '\0';
        const std::size_t lineStart = code.rfind('\n', start == 0 ? 0 : start - 1);
        const std::string_view prefix = std::string_view(code).substr(
            lineStart == std::string::npos ? 0 : lineStart + 1,
            start - (lineStart == std::string::npos ? 0 : lineStart + 1));

        const std::string keyword = wordBefore(code, start);
        bool definition = false;
        if (keyword == "class" || keyword == "struct" || keyword == "union" || keyword == "enum")
            definition = follow != ';';
        else if (keyword == "using")
            definition = follow == '=';
        else if (std::string_view("(={;[").find(follow) != std::string_view::npos && follow != '\0')
            definition = isTypePrefix(prefix) ||
                         // a constructor or destructor has no type before it
                         (follow == '(' && !owner.empty() && last == owner &&
                          prefix.find_first_not_of(" \t~") == std::string_view::npos);
        if (!definition) continue;

        if (owner.empty()) return true;
        if (writtenOwner == owner) return true;
        if (!writtenOwner.empty()) continue;
        for (const auto& [open, close] : bodies)
            if (at > open && at < close) return true;
        if (ownerIsNamespace) return true;
    }
    return false;
}

TEST(ArchitectureMap, EveryNamePlacedBesideAFileIsDefinedThere) {
    const std::filesystem::path mapFile = kSourceDir / "docs/architecture.md";
    const std::string map = readFile(mapFile);
    ASSERT_FALSE(map.empty()) << "cannot read " << mapFile;
    const std::vector<Placement> placements = placementsIn(map);
    ASSERT_FALSE(placements.empty()) << "the map places no name beside a file";

    std::string wrong;
    for (const Placement& placed : placements) {
        const std::filesystem::path file = kSourceDir / placed.path;
        std::string why;
        if (!isName(placed.name))
            why = "is not a name of the code";
        else if (!std::filesystem::is_regular_file(file))
            why = "stands beside a file that does not exist";
        else if (!defines(readFile(file), placed.name))
            why = "is not defined there";
        if (!why.empty())
            wrong += "docs/architecture.md:" + std::to_string(placed.line) + ": `" + placed.name +
                     "` (`" + placed.path + "`) " + why + "\n";
    }
    EXPECT_TRUE(wrong.empty()) << wrong;
}

TEST(ArchitectureMap, ReadsNamesAndListsBesideAFile) {
    const struct {
        std::string_view markdown;
        std::vector<Placement> placed;
    } cases[] = {
        {"`run` (`a/b.cpp`)", {{"run", "a/b.cpp"}}},
        {"`x`, `y` and\n`z` (`a/b.h`, called by `w`)",
         {{"z", "a/b.h"}, {"y", "a/b.h"}, {"x", "a/b.h"}}},
        {"`x`, then `y` (`a/b.h`)", {{"y", "a/b.h"}}},  // not a list: only y
        {"`console/model/` (`poker::model`)", {}},      // a namespace, no file
        {"`name` (`path`)", {}},                        // the convention's own words
        {"`a` in (`a/b.h`)", {}},                       // not beside it
        {"`f()` (`a/b.h`)", {{"f()", "a/b.h"}}},        // kept, to be reported as no name
    };
    for (const auto& c : cases) EXPECT_EQ(placementsIn(c.markdown), c.placed) << c.markdown;
}

TEST(ArchitectureMap, TakesADefinitionAndNotAMention) {
    const struct {
        std::string_view source;
        std::string_view name;
        bool defined;
    } cases[] = {
        {"void run(int x) {\n}", "run", true},
        {"std::variant<A, B> run(\n    int x);", "run", true},
        {"    run(1);", "run", false},
        {"    return run(1);", "run", false},
        {"    const int y = run(1);", "run", false},
        {"    other.run(1);\n    p->run(2);", "run", false},
        {"// void run(int x) {", "run", false},
        {"const char* text = \"void run(int)\";", "run", false},
        {"int Console::readKey() {", "Console::readKey", true},
        {"int Screen::readKey() {", "Console::readKey", false},
        {"class Console {\n  public:\n    int readKey();\n};", "Console::readKey", true},
        {"class Screen {\n    int readKey();\n};\nclass Console {};", "Console::readKey", false},
        {"struct Exit {\n    std::string message;\n    int status = 0;\n};", "Exit::status", true},
        {"Seat::Seat(int player) : player_(player) {}", "Seat::Seat", true},
        {"struct Turn {\n};", "Turn", true},
        {"struct Turn;", "Turn", false},
        {"enum class FieldExit { enter };", "FieldExit", true},
        {"using KeySource = std::function<std::string()>;", "KeySource", true},
        {"constexpr int kMaxThrows = 3;", "kMaxThrows", true},
        {"    if (throws < kMaxThrows) ++throws;", "kMaxThrows", false},
        {"namespace poker::render {\nint readTerminfo() {", "render::readTerminfo", true},
        {"namespace poker::sound {\nint readTerminfo() {", "render::readTerminfo", false},
    };
    for (const auto& c : cases) EXPECT_EQ(defines(c.source, c.name), c.defined) << c.source;
}

}  // namespace

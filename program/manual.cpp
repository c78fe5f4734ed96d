#include "program/manual.h"

#include <system_error>

namespace poker {

namespace {

namespace fs = std::filesystem;

bool isFile(const fs::path& path) {
    std::error_code ignored;
    return fs::is_regular_file(path, ignored);
}

std::string readWithManL(const fs::path& english, const fs::path& italian) {
    std::string hint = "Vedi anche: man -l " + english.string() + "\n";
    if (isFile(italian)) hint += "  (in italiano: man -l " + italian.string() + ")\n";
    return hint;
}

}  // namespace

std::string manualHint(const fs::path& program) {
    std::error_code ignored;
    fs::path directory = fs::weakly_canonical(program, ignored).parent_path();
    if (directory.empty()) directory = program.parent_path();
    // The build writes the pages beside the program it makes.
    const fs::path built = directory / "man";
    if (isFile(built / "poker.6")) return readWithManL(built / "poker.6", built / "it/poker.6");
    // Installed under a prefix: games/ beside share/man/. The system's own
    // prefixes are on man's path; any other (an unpacked package, an install
    // with a prefix of its own) may not be.
    const fs::path prefix = directory.parent_path();
    const fs::path pages = prefix / "share/man";
    if (isFile(pages / "man6/poker.6.gz") && prefix != "/usr" && prefix != "/usr/local")
        return readWithManL(pages / "man6/poker.6.gz", pages / "it/man6/poker.6.gz");
    return "Vedi anche: man poker (in italiano: man -L it poker)\n";
}

}  // namespace poker

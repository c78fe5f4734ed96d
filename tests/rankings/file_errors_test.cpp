/*
 * Checks the text shown when a ranking file cannot be used, from an errno value to the finished
 * message lines. One test compares the words chosen for single errors. The other follows the whole
 * path: failOnRankingFile throws a ProgramExit, nameTheFile adds the file name to it, and
 * messageLines splits the result into lines. The path runs on a scripted console, so no real file
 * has to fail.
 */
#include "rankings/file_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "support/scripted_backend.h"

using namespace poker;
using namespace poker::console;

namespace {

// What the players read after the program ended on `error` with the file
// `fileName`: the lines as they are written.
std::vector<std::string> linesFor(int error, const std::string& fileName,
                                  std::string_view reason = {}) {
    ScriptedBackend backend;
    Console console(backend);
    try {
        failOnRankingFile(console, error, reason);
    } catch (ProgramExit& exit) {
        // The name has to be added before the lines are made, and it changes the exception itself,
        // hence the catch by non-const reference.
        nameTheFile(exit, fileName);
        return messageLines(exit);
    }
    // Reached only if nothing was thrown; the empty result then fails the callers' comparisons.
    return {};
}

}  // namespace

TEST(FileErrors, TheReasonsPlayersMeetAreItalianWordsAndTheRestTheSystems) {
    const struct {
        int error;
        const char* words;
    } cases[] = {
        {EACCES, "permesso negato"},
        {EPERM, "operazione non permessa"},
        {EROFS, "disco di sola lettura"},
        {ENOSPC, "disco pieno"},
        {EDQUOT, "spazio concesso esaurito"},
        {EFBIG, "file troppo grande"},
        {EISDIR, "\x8A una cartella"},
        {ENOENT, "non esiste"},
        {ELOOP, "troppi collegamenti"},
        {EAGAIN, "file occupato da un altro programma"},
        {ETXTBSY, "file occupato da un altro programma"},
        {EIO, "errore di lettura o scrittura"},
        {ENOMEDIUM, "nessun disco inserito"},
        {ESTALE, "file non pi\x97 sul server"},
        {EXDEV, std::strerror(EXDEV)},  // none a ranking file meets
    };
    for (const auto& c : cases) EXPECT_EQ(reasonFor(c.error), c.words) << c.error;
}

TEST(FileErrors, TheLineNamesTheFileAndItsReasonAndKeepsToEightyColumns) {
    // This text is 63 columns long. The directory reason adds 17 with its blank and parentheses,
    // which makes exactly 80; "permesso negato" adds 18, and at 81 the reason moves to a second
    // line.
    const std::string access = "Errore di accesso al percorso di ricerca del file: SCHIAPPE.YAT";
    const struct {
        const char* what;
        int error;
        // When empty, the words come from the error number, as EACCES gives "permesso negato".
        std::string_view reason;
        std::vector<std::string> lines;
    } cases[] = {
        {"a read-only file", EACCES, kReadOnly, {access + " (sola lettura)"}},
        {"a directory, exactly 80 columns", EACCES, kADirectory, {access + " (\x8A una cartella)"}},
        {"a refusal one column too long: the reason on a line of its own",
         EACCES,
         {},
         {access, "(permesso negato)"}},
        {"a file another program holds",
         EAGAIN,
         {},
         {"Permesso negato: SCHIAPPE.YAT (file occupato da un altro programma)"}},
        {"a full disk", ENOSPC, {}, {"Disco pieno: SCHIAPPE.YAT (disco pieno)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(linesFor(c.error, "SCHIAPPE.YAT", c.reason), c.lines);
    }

    // Every error, with either file: a line of 80 columns at most, two at
    // most, broken at a blank.
    for (int error = 1; error < 134; ++error) {
        for (const char* name : {"SCHIAPPE.YAT", "CHAMPION.YAT"}) {
            SCOPED_TRACE(std::to_string(error) + " " + name);
            const std::vector<std::string> lines = linesFor(error, name);
            // Stops the test here, since front() below must not be called on an empty vector.
            ASSERT_GE(lines.size(), 1u);
            EXPECT_LE(lines.size(), 2u);
            for (const std::string& line : lines) {
                EXPECT_LE(line.size(), kMessageColumns) << line;
                EXPECT_NE(line.front(), ' ');
                EXPECT_NE(line.back(), ' ');
            }
            EXPECT_NE(lines.front().find(name), std::string::npos);
        }
    }
}

/*
 * Checks how a program's closing message is wrapped into lines of at most 80 columns, comparing
 * messageLines with the exact lines expected for each pair of message and detail.
 */
#include "console/program_exit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace poker::console;

TEST(ProgramExit, AMessageLongerThanALineBreaksAtABlankKeepingItsParenthesesWhole) {
    const std::string seventy(70, 'a');
    // The detail brings its own leading blank: 70 letters and the 10 characters of " (1234567)"
    // fill exactly 80 columns and stay together. Where a line breaks at a blank, the blank is
    // dropped.
    const struct {
        const char* what;
        std::string message, detail;
        std::vector<std::string> lines;
    } cases[] = {
        {"nothing to say", "", "", {}},
        {"80 columns", seventy, " (1234567)", {seventy + " (1234567)"}},
        {"81 columns: before the parentheses", seventy, " (123456789)", {seventy, "(123456789)"}},
        {"parentheses longer than a line: broken inside them",
         "Errore",
         " (" + std::string(60, 'b') + " " + std::string(30, 'c') + ")",
         {"Errore", "(" + std::string(60, 'b'), std::string(30, 'c') + ")"}},
        {"no blank at all: cut at the width",
         std::string(100, 'x'),
         "",
         {std::string(80, 'x'), std::string(20, 'x')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramExit exit{ProgramExit::Kind::fatal, 1, c.message, 0, c.detail};
        EXPECT_EQ(messageLines(exit), c.lines);
    }
}

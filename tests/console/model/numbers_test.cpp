/*
 * Checks the conversions between numbers and text: numberText and digitsOf write as many
 * characters as the number needs, formatUsing fills a field of fixed width, and valueOf reads text
 * back. roundHalfEven is checked on its own, and formatUsing rounds halves the same way.
 */
#include "console/model/numbers.h"

#include <gtest/gtest.h>

using namespace poker;
using namespace poker::model;

// The sign place is a blank or a minus, and a zero before the point is dropped. Negative zero
// counts as zero and gets the blank.
TEST(NumberText, ShortestTextWithSignPlace) {
    const struct {
        float x;
        const char* text;
    } cases[] = {
        {12, " 12"},     {-3, "-3"},     {0, " 0"}, {-0.0f, " 0"}, {0.5f, " .5"},
        {-0.5f, "-.5"},  {1.5f, " 1.5"}, {5, " 5"}, {380, " 380"}, {1234567, " 1234567"},
        {0.25f, " .25"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberText(c.x), c.text) << c.x;
    // What fields and cells show: the sign place only where there is a sign.
    EXPECT_EQ(digitsOf(7), "7");
    EXPECT_EQ(digitsOf(0.5f), ".5");
    EXPECT_EQ(digitsOf(-3), "-3");
}

// Blanks inside a number vanish, so "4 5" is 45, while a second point ends it, so "1.5.3" is 1.5.
// Text without a number gives 0, not an error.
TEST(ValueOf, SkipsBlanksEverywhereAndStopsAtTheFirstOtherCharacter) {
    const struct {
        std::string_view text;
        float value;
    } cases[] = {
        {"", 0},        {" 12", 12},      {"4 5", 45},
        {"1 3 5", 135}, {"  135", 135},   {"\t1\r\n2", 12},
        {".5", 0.5f},   {"1.5.3", 1.5f},  {"- 7", -7},
        {"+3", 3},      {"12abc", 12},    {"abc", 0},
        {".", 0},       {"   ", 0},       {std::string_view("\0\0\0", 3), 0},
        {"0", 0},       {"54321", 54321},
    };
    for (const auto& c : cases) EXPECT_EQ(valueOf(c.text), c.value) << '"' << c.text << '"';
}

// A minus takes up a place: -5 fits "##", but -12 needs three and comes out whole behind a percent
// sign, longer than its field.
TEST(FormatUsing, FixedWidthWithPercentOverflow) {
    const struct {
        const char* format;
        float x;
        const char* text;
    } cases[] = {
        {"##", 10, "10"},    {"##", 5, " 5"},       {"##", 100, "%100"},  {"##", -5, "-5"},
        {"##", -12, "%-12"}, {"###", 0, "  0"},     {"###", 380, "380"},  {"###", 1000, "%1000"},
        {"+##", 5, " +5"},   {"+##", 12, "+12"},    {"+##", 0, " +0"},    {"+##", -7, " -7"},
        {"+##", -63, "-63"}, {"+##", 123, "%+123"}, {"###", 2.5f, "  2"}, {"###", 3.5f, "  4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatUsing(c.format, c.x), c.text) << c.format << " " << c.x;
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(roundHalfEven(12.5f), 12);
    EXPECT_EQ(roundHalfEven(13.5f), 14);
    EXPECT_EQ(roundHalfEven(2.5f), 2);
    EXPECT_EQ(roundHalfEven(15.0f), 15);
    EXPECT_EQ(roundHalfEven(15.4f), 15);
}

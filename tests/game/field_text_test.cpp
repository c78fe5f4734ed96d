/*
 * Checks the editing rules of FieldText without a console. An opening text goes through a chain of
 * edits that each give a new value, and the tests compare its text, cursor and shown count; then
 * come the characters a kind accepts and the form in which a field is left. The cursor counts from
 * 1, and shown is the number of cells before the filler.
 */
#include "game/field_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace poker;

namespace {

// The edits spelled one character each: '<' and '>' move the cursor, '#' is
// Backspace, anything else is typed.
FieldText edited(FieldText field, std::string_view edits) {
    // The result is assigned back at each step because the edits return the changed field. ">>#"
    // on "ABCD" moves to position 3 and blanks from there, which gives "AB  ".
    for (char edit : edits) {
        if (edit == '<')
            field = field.left();
        else if (edit == '>')
            field = field.right();
        else if (edit == '#')
            field = field.erased();
        else
            field = field.typed(edit);
    }
    return field;
}

}  // namespace

TEST(FieldText, OpensShowingTheTextUpToItsLastVisibleCharacter) {
    const struct {
        std::string text;
        int shown;
    } cases[] = {{"  135", 5}, {" Gino R   ", 7}, {"     ", 0}, {"1\t   ", 1}};
    for (const auto& c : cases) {
        const FieldText field = FieldText::opening(c.text, static_cast<int>(c.text.size()));
        // A tab is no visible character, so "1\t   " shows one cell, though the text itself keeps
        // the tab.
        EXPECT_EQ(field.shown, c.shown) << c.text;
        EXPECT_EQ(field.cursor, 1) << c.text;
        EXPECT_EQ(field.text, c.text);
    }
}

// The cursor may go one past the shown text but not past the width. In two cells "xyz" puts x in
// the first, then y and z both in the second, which ends as "xz" with the cursor at 2.
TEST(FieldText, EditsMoveTheCursorWithinWhatShowsAndTypeOverIt) {
    const struct {
        std::string opening;
        std::string_view edits;
        std::string text;
        int cursor, shown;
    } cases[] = {
        {"    ", "AB", "AB  ", 3, 2},
        {"    ", "AB<<>>>>", "AB  ", 3, 2},  // right stops on the first filler cell
        {"    ", "<<", "    ", 1, 0},
        {"  ", "xyz", "xz", 2, 2},      // the last position is typed over
        {"    ", " >", "    ", 2, 1},   // a typed blank shows, and can be passed
        {"ABCD", ">>#", "AB  ", 3, 2},  // Backspace blanks from the cursor on
        {"ABCD", ">>#<X", "AX  ", 3, 2},
        {" 12 ", ">>>>", " 12 ", 4, 3},  // to the filler after the last digit
        {"12345", "#", "     ", 1, 0},
    };
    for (const auto& c : cases) {
        const FieldText field =
            edited(FieldText::opening(c.opening, static_cast<int>(c.opening.size())), c.edits);
        SCOPED_TRACE("\"" + c.opening + "\" edited by " + std::string(c.edits));
        EXPECT_EQ(field.text, c.text);
        EXPECT_EQ(field.cursor, c.cursor);
        EXPECT_EQ(field.shown, c.shown);
    }
}

TEST(FieldText, TakesWhatItsKindAllowsAndLeavesNumbersInTheirPlainForm) {
    // The field already holds a point, so a numeric one takes no second.
    const FieldText pointed = FieldText::opening("1.5  ", 5);
    EXPECT_FALSE(pointed.takes('.', FieldKind::numeric));
    EXPECT_TRUE(pointed.takes('7', FieldKind::numeric));
    EXPECT_FALSE(pointed.takes('a', FieldKind::numeric));
    EXPECT_TRUE(pointed.takes('.', FieldKind::text));
    EXPECT_FALSE(pointed.takes('\t', FieldKind::text));

    EXPECT_EQ(FieldText::opening("007  ", 5).leftWith(FieldKind::numeric, "54321"), "    7");
    EXPECT_EQ(FieldText::opening("     ", 5).leftWith(FieldKind::numeric, "54321"), "     ");
    // No value means that the number is above the limit and the field may not be left.
    EXPECT_EQ(FieldText::opening("14", 2).leftWith(FieldKind::numeric, "13"), std::nullopt);
    EXPECT_EQ(FieldText::opening("007  ", 5).leftWith(FieldKind::text, "99999"), "007  ");
}

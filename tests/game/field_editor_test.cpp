/*
 * Runs the field editor on a scripted console and checks the cells it draws, its cursor, its beeps
 * and the request it hands back. The helpers build a FieldRequest, EditedField starts editField on
 * it, and the tests press keys through the driver and read the screen while the editor is still
 * waiting or after it has returned. Fields start at column 20, text fields on row 7 and numeric
 * ones on row 23, and several checks rely on those numbers. An empty returned means that editField
 * has not come back.
 */
#include "game/field_editor.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/expected_screen.h"
#include "support/game_state_driver.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;

namespace {

// Cast to char so that it compares equal to the bytes in the strings that field() reads from the
// screen.
const char kShade = static_cast<char>(kFiller);

// Plain strings are typed one key per character; key texts such as
// keys::left go in whole.
std::vector<std::string> keySequence(std::initializer_list<std::string> parts) {
    std::vector<std::string> out;
    for (const std::string& part : parts) {
        // Tested before the split, since an extended key is a text of more than one byte that must
        // arrive as one key. {"AB", keys::left} gives three keys: A, B and Left.
        if (keys::isExtended(part)) {
            out.push_back(part);
            continue;
        }
        for (const std::string& key : keysOf(part)) out.push_back(key);
    }
    return out;
}

// "AB.." for a field showing A, B and two filler cells.
std::string shown(std::string_view picture) {
    std::string out(picture);
    // Every point is replaced, so a picture cannot show a typed decimal point. The numeric tests
    // therefore compare their results directly, without shown().
    for (char& ch : out)
        if (ch == '.') ch = kShade;
    return out;
}

// The length of limitText is the field's width, and field() reads that many cells. The nines and
// the blanks must therefore both number width.
FieldRequest textField(int width) {
    return {.fieldRow = 7,
            .fieldColumn = 20,
            .limitText = std::string(width, '9'),
            .kind = FieldKind::text,
            .fieldText = std::string(width, ' ')};
}
FieldRequest numericField(std::string limit, std::string initial = {}) {
    // Reads the limit's length before limit is moved from below. A blank field must be as wide as
    // its limit: "54321" gives five blanks.
    if (initial.empty()) initial.assign(limit.size(), ' ');
    return {.fieldRow = 23,
            .fieldColumn = 20,
            .limitText = std::move(limit),
            .kind = FieldKind::numeric,
            .fieldText = std::move(initial)};
}
FieldRequest textField(std::string initial) {
    // The width is taken from the text before the move, so blanks at its end count: " A  " makes a
    // field of four cells.
    FieldRequest field = textField(static_cast<int>(initial.size()));
    field.fieldText = std::move(initial);
    return field;
}

const char* kindName(FieldKind kind) {
    return kind == FieldKind::text ? "text" : "numeric";
}

// One field edited on the scripted console, the caller's colour set to
// something else first: the field is drawn in its own. After editField
// returns, an "X" is printed to show where the editor leaves the cursor.
struct EditedField {
    // Declared before driver and so initialised first. The lambda edits this very object, which
    // makes request the place where the editor's changes arrive.
    FieldRequest request;
    // Filled only once editField returns. The tests use it both as the sign that the field was
    // left and as a copy of the result.
    std::optional<FieldRequest> returned;
    GameStateDriver driver;

    // The lambda captures this, so the object has to stay where it was built: a copy's driver
    // would still write into the first one.
    explicit EditedField(FieldRequest field)
        : request(std::move(field)), driver([this](GameState&, Console& console) {
              // Colours that no test expects, so an editor that drew in the caller's colours would
              // fail the attribute checks.
              console.setColor(Color::lightRed, Color::red);
              editField(console, request);
              returned = request;
              // Read before the print below, so that it records the cursor exactly as the editor
              // left it.
              cursorVisibleOnReturn = console.screen().cursorVisible;
              console.print("X");
          }) {
        // Started in the constructor's body, when the members declared after driver are
        // initialised too. Otherwise the default of cursorVisibleOnReturn could overwrite what the
        // lambda stored.
        driver.start();
    }
    std::string field() const {
        return driver.text(request.fieldRow, request.fieldColumn,
                           static_cast<int>(request.limitText.size()));
    }
    int cursorColumn() const { return driver.screen().cursorColumn; }
    bool cursorVisibleOnReturn = true;
};

}  // namespace

// No key is pressed here: the checks read the first drawing while the editor waits. The cursor
// opens on the first cell, column 20, even when the field already has contents.
TEST(FieldEditor, OpensWithTheContentsUpToTheirLastVisibleCharacterThenFiller) {
    const struct {
        FieldRequest request;
        std::string picture;
    } cases[] = {
        {textField(10), ".........."},
        {numericField("3", "2"), "2"},
        {textField(" A  "), " A.."},
        {textField("A\x01   "), "A...."},  // a control byte is not a visible character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        EditedField edit(c.request);
        EXPECT_EQ(edit.field(), shown(c.picture));
        // The filler cells are checked along with the text, as both carry the field's own colour.
        for (int i = 0; i < static_cast<int>(c.picture.size()); ++i)
            EXPECT_EQ(edit.driver.cell(c.request.fieldRow, 20 + i).attribute,
                      color(Color::brightWhite, Color::black));
        EXPECT_TRUE(edit.driver.screen().cursorVisible);
        EXPECT_EQ(edit.driver.screen().cursorRow, c.request.fieldRow);
        EXPECT_EQ(edit.cursorColumn(), 20);
        // The cell to the left keeps white on black, neither the caller's red nor the field's
        // bright white, so the drawing did not start too early.
        EXPECT_EQ(edit.driver.cell(c.request.fieldRow, 19).attribute,
                  color(Color::white, Color::black));  // nothing before it
    }
}

// The cursor column is 20 plus the cells passed, at most 24 in this field of five. With "ABCDEFG",
// A to D fill columns 20 to 23, then E, F and G land in turn on column 24, which leaves "ABCDG".
// Backspace blanks from the cursor to the end: after "ABCD" and three Lefts the cursor is on B at
// 21, so "A...." remains.
TEST(FieldEditor, TypingMovingAndBackspaceInATextField) {
    const struct {
        const char* what;
        // Keys pressed one after another from an empty field. A move that is stopped at either end
        // makes no beep, which is why beeps is 0 in all cases but the last.
        std::vector<std::string> keys;
        std::string picture;
        int cursorColumn;
        int beeps;
    } cases[] = {
        {"nothing typed: Right stays", keySequence({keys::right}), ".....", 20, 0},
        {"typed text, cursor after it", keySequence({"AB"}), "AB...", 22, 0},
        {"Right stops on the first filler", keySequence({"AB", keys::right}), "AB...", 22, 0},
        {"Left twice reaches A", keySequence({"AB", keys::left, keys::left}), "AB...", 20, 0},
        {"Left stops at the start", keySequence({"A", keys::left, keys::left}), "A....", 20, 0},
        {"Right walks typed text",
         keySequence({"ABC", keys::left, keys::left, keys::left, keys::right, keys::right,
                      keys::right, keys::right}),
         "ABC..", 23, 0},
        {"Backspace on the filler after the text", keySequence({"AB", "\b"}), "AB...", 22, 0},
        {"Left then Backspace erases the last", keySequence({"AB", keys::left, "\b"}), "A....", 21,
         0},
        {"Backspace at the start clears all",
         keySequence({"ABC", keys::left, keys::left, keys::left, "\b"}), ".....", 20, 0},
        {"Backspace erases to the right too",
         keySequence({"ABCD", keys::left, keys::left, keys::left, "\b"}), "A....", 21, 0},
        {"full field: the last character is replaced", keySequence({"ABCDEFG"}), "ABCDG", 24, 0},
        {"a blank in the middle shows as a blank", keySequence({"A B"}), "A B..", 23, 0},
        {"Right crosses a typed blank",
         keySequence({"A ", keys::left, keys::left, keys::right, keys::right}), "A ...", 22, 0},
        {"Backspace left of a blank turns it to filler",
         keySequence({"A B", keys::left, keys::left, "\b"}), "A....", 21, 0},
        {"typing over", keySequence({"ABC", keys::left, keys::left, "x"}), "AxC..", 22, 0},
        {"Esc and codes outside 32-126 beep", keySequence({"A", "\x1b", "\x7f", "\x85", "\x01"}),
         "A....", 21, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditedField edit(textField(5));
        edit.driver.press(c.keys);
        EXPECT_EQ(edit.field(), shown(c.picture));
        EXPECT_EQ(edit.cursorColumn(), c.cursorColumn);
        EXPECT_EQ(edit.driver.beeps(), c.beeps);
        // None of these keys leaves a field, so the editor must still be waiting.
        EXPECT_FALSE(edit.returned);
    }
}

// Seven characters typed into ten cells come back padded with three blanks, so the text keeps the
// field's width.
TEST(FieldEditor, TextComesBackAsTypedWithItsBlanksAndWithoutFiller) {
    EditedField edit(textField(10));
    edit.driver.press(keySequence({" Gino R", "\r"}));
    ASSERT_TRUE(edit.returned);
    EXPECT_EQ(edit.returned->fieldText, " Gino R   ");
    EXPECT_EQ(edit.returned->leftWith, FieldExit::enter);
    // Compared without shown(): on leaving, the three filler cells have been redrawn as blanks.
    EXPECT_EQ(edit.field(), " Gino R   ");
    // Columns 20 to 29 are the whole field. The blanks that replaced the filler must keep its
    // colour as well.
    for (int column = 20; column < 30; ++column)
        EXPECT_EQ(edit.driver.cell(7, column).attribute, color(Color::brightWhite, Color::black))
            << column;
    EXPECT_FALSE(edit.cursorVisibleOnReturn);
    // Column 30 is the first one after the field, so the caller's next print goes on from there.
    EXPECT_EQ(edit.driver.cell(7, 30).glyph, 'X');
}

// A number is put in plain form on leaving: blanks inside it go, then needless zeros, and the rest
// is aligned right, so "1 3 5" becomes "  135" and "0.5" becomes "   .5". A value above the limit
// beeps and leaves the cursor where it was. With limit 13, "14" is refused with the cursor on the
// 4, so the 3 typed next replaces it and "13" passes. After "66666" four Lefts go from column 24
// to 20, where Backspace clears the whole field.
TEST(FieldEditor, NumericFieldsCheckTheLimitAndComeBackRightAligned) {
    const struct {
        std::string limit;
        // May hold more than one Enter: a refused one keeps the editor running, and the keys after
        // it go to the same field.
        std::vector<std::string> keys;
        std::string result;
        int beeps;
    } cases[] = {
        {"54321", keySequence({"1 3 5\r"}), "  135", 0},
        {"54321", keySequence({"007\r"}), "    7", 0},
        {"54321", keySequence({"1.50\r"}), "  1.5", 0},
        {"54321", keySequence({"0.5\r"}), "   .5", 0},
        {"54321", keySequence({"0\r"}), "    0", 0},
        {"54321", keySequence({"\r"}), "     ", 0},      // left blank: unchanged
        {"54321", keySequence({".\r"}), ".    ", 0},     // a point alone is no number: unchanged
        {"54321", keySequence({"1..5\r"}), "  1.5", 1},  // the second point is refused when typed
        // A point is refused even where it would replace the one there.
        {"54321", keySequence({".", keys::left, ".5\r"}), "    5", 1},
        {"54321", keySequence({"a-+e1\r"}), "    1", 4},  // only blanks, points and digits
        {"54321", keySequence({"66666\r", keys::left, keys::left, keys::left, keys::left, "\b5\r"}),
         "    5", 1},
        {"6", keySequence({"7\r5\r"}), "5", 1},  // above the limit: beep, stay, type over
        {"6", keySequence({"6\r"}), "6", 0},
        {"6", keySequence({"\r"}), " ", 0},
        {"13", keySequence({"14\r3\r"}), "13", 1},
        {"13", keySequence({"07\r"}), " 7", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        EditedField edit(numericField(c.limit));
        edit.driver.press(c.keys);
        // Must be an ASSERT, because the next line dereferences returned.
        ASSERT_TRUE(edit.returned);
        EXPECT_EQ(edit.returned->fieldText, c.result);
        // The screen has to show the same plain form as the returned text, not what was typed.
        EXPECT_EQ(edit.field(), c.result);
        EXPECT_EQ(edit.driver.beeps(), c.beeps);
    }
}

// The refused text is neither cleared nor aligned. The fifth 6 filled the last cell, so the cursor
// waits on it at column 24.
TEST(FieldEditor, AValueAboveTheLimitKeepsTheUserInTheFieldAsTyped) {
    EditedField edit(numericField("54321"));
    edit.driver.press(keySequence({"66666\r"}));
    EXPECT_FALSE(edit.returned);
    EXPECT_EQ(edit.driver.beeps(), 1);
    EXPECT_EQ(edit.field(), "66666");
    EXPECT_EQ(edit.cursorColumn(), 24);
    EXPECT_TRUE(edit.driver.screen().cursorVisible);
}

TEST(FieldEditor, EachExitKeyHasItsCodeInBothModes) {
    const struct {
        std::string key;
        FieldExit exit;
    } exits[] = {
        {"\r", FieldExit::enter}, {"\t", FieldExit::tab}, {keys::shiftTab, FieldExit::shiftTab}};
    // The value typed is 1, which is within the numeric limit of 13, so the check on leaving
    // cannot hold any of the exits back.
    for (const auto& e : exits)
        for (const FieldRequest& request : {textField(3), numericField("13")}) {
            SCOPED_TRACE(testing::PrintToString(e.key) + " mode " + kindName(request.kind));
            EditedField edit(request);
            edit.driver.press(keySequence({"1", e.key}));
            ASSERT_TRUE(edit.returned);
            EXPECT_EQ(edit.returned->leftWith, e.exit);
            EXPECT_FALSE(edit.cursorVisibleOnReturn);
            // The first column after the field: 23 for the text field of three cells, 22 for the
            // limit "13".
            const int after = static_cast<int>(request.limitText.size()) + 20;
            EXPECT_EQ(edit.driver.cell(request.fieldRow, after).glyph, 'X');
        }
}

// The 1 typed first gives the refused key something to spoil: afterwards the text must still be
// "1....", the cursor at 21, and the single beep must come from that key.
TEST(FieldEditor, KeysWithoutAMeaningHereOnlyBeep) {
    const std::vector<std::string> refused = {
        "\x1b",    keys::up,     keys::down,         keys::home,
        keys::del, keys::insert, keys::extended(59), keys::pageDown};
    for (const std::string& key : refused)
        for (const FieldRequest& request : {textField(5), numericField("54321")}) {
            SCOPED_TRACE(testing::PrintToString(key) + " mode " + kindName(request.kind));
            EditedField edit(request);
            edit.driver.press(keySequence({"1", key}));
            EXPECT_EQ(edit.driver.beeps(), 1);
            EXPECT_EQ(edit.field(), shown("1...."));
            EXPECT_EQ(edit.cursorColumn(), 21);
            EXPECT_FALSE(edit.returned);
        }
}

// A hint in the dice field ("54321") or the category field ("13").
FieldRequest suggestion(std::string limit, std::string hint) {
    // The hint must be as wide as the limit and aligned right, as in "  234" for "54321", since
    // the editor's cells are counted from the limit.
    FieldRequest field = numericField(std::move(limit), std::move(hint));
    field.suggested = true;
    return field;
}

// A suggestion opens with the cursor at column 20. An accepted character clears it first, so 1
// over "  234" shows "1....". Left, Right and Backspace turn it into ordinary text instead: Left
// cannot move from column 20 but still changes the colour, and the 1 then replaces the first blank
// to give "1 234", which comes back as " 1234".
TEST(FieldEditor, ASuggestionGoesWithTheFirstCharacterTypedAndIsEditedByTheOtherKeys) {
    // The colour tells the two states apart on the screen: white while the text is a suggestion,
    // bright white once it is the user's own.
    const Color hint = Color::white, own = Color::brightWhite;
    const struct {
        const char* what;
        FieldRequest request;
        std::vector<std::string> keys;
        // After the keys: the field ('.' for the filler), its colour, the
        // cursor's column and the beeps so far.
        std::string picture;
        Color color;
        int cursorColumn;
        int beeps;
        // What a last Enter returns; none when it is refused with a beep.
        std::optional<std::string> returned;
    } cases[] = {
        {"dice: Enter alone takes it",
         suggestion("54321", "  234"),
         {},
         "  234",
         hint,
         20,
         0,
         "  234"},
        {"category: Enter alone takes it", suggestion("13", "13"), {}, "13", hint, 20, 0, "13"},
        {"dice: the first digit replaces it whole",
         suggestion("54321", "  234"),
         {"1"},
         "1....",
         own,
         21,
         0,
         "    1"},
        {"category: the first digit replaces it whole",
         suggestion("13", " 7"),
         {"4"},
         "4.",
         own,
         21,
         0,
         " 4"},
        {"category: a second digit goes on after the first",
         suggestion("13", " 7"),
         {"1", "2"},
         "12",
         own,
         21,
         0,
         "12"},
        {"dice: Backspace clears it, then a digit",
         suggestion("54321", "  234"),
         {keys::backspace, "5"},
         "5....",
         own,
         21,
         0,
         "    5"},
        {"dice: Left makes it text, then a digit types over its first place",
         suggestion("54321", "  234"),
         {keys::left, "1"},
         "1 234",
         own,
         21,
         0,
         " 1234"},
        {"category: Right then a digit types over its second place",
         suggestion("13", " 1"),
         {keys::right, "3"},
         " 3",
         own,
         21,
         0,
         " 3"},
        {"dice: keys the field refuses beep and leave it a suggestion",
         suggestion("54321", "  234"),
         {"x", keys::up},
         "  234",
         hint,
         20,
         2,
         "  234"},
        {"category: the text the first digit leaves is checked as it stands",
         suggestion("13", " 7"),
         {"1", "4"},
         "14",
         own,
         21,
         0,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditedField edit(c.request);
        edit.driver.press(c.keys);
        EXPECT_EQ(edit.field(), shown(c.picture));
        // Row 23 can be fixed here because suggestion() builds its fields with numericField.
        for (int i = 0; i < static_cast<int>(c.picture.size()); ++i)
            EXPECT_EQ(edit.driver.cell(23, 20 + i).attribute, color(c.color, Color::black))
                << "column " << 20 + i;
        EXPECT_EQ(edit.cursorColumn(), c.cursorColumn);
        EXPECT_EQ(edit.driver.beeps(), c.beeps);

        // Pressed apart from the case's keys, so that the checks above see the field before it is
        // left.
        edit.driver.press(keys::enter);
        ASSERT_EQ(edit.returned.has_value(), c.returned.has_value());
        if (!c.returned) {
            // "14" is above 13, so this Enter adds one beep. The loop then moves on, as there is
            // no returned text to look into.
            EXPECT_EQ(edit.driver.beeps(), c.beeps + 1);
            continue;
        }
        EXPECT_EQ(edit.returned->fieldText, *c.returned);
        // The flag survives only if nothing edited the field, which is the same condition as the
        // hint's colour before Enter.
        EXPECT_EQ(edit.returned->suggested, c.color == hint);
        // Taken, it is the answer, drawn as any.
        EXPECT_EQ(edit.driver.cell(23, 20).attribute, color(own, Color::black));
    }
}

TEST(FieldEditor, EndLeavesTheProgramFromAnyFieldWithoutReturning) {
    for (const FieldRequest& request : {textField(10), numericField("6"), numericField("54321")}) {
        SCOPED_TRACE(request.limitText);
        EditedField edit(request);
        // Even with a value over the limit in the field: End comes first.
        edit.driver.press(keySequence({"9999999", keys::end}));
        // Has to come before the checks below: an empty returned alone could also mean that the
        // editor is still waiting.
        ASSERT_TRUE(edit.driver.finished());
        EXPECT_FALSE(edit.returned);
        ASSERT_TRUE(edit.driver.exit());
        EXPECT_EQ(edit.driver.exit()->kind, ProgramExit::Kind::orderly);
        // No beep shows that the limit was not checked: Enter on the same 9 in the field with
        // limit 6 would have beeped.
        EXPECT_EQ(edit.driver.beeps(), 0);
    }
}

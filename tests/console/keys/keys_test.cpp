/*
 * Checks how the key decoder turns terminal bytes into the game's keys, mainly through two tables.
 * One pairs a byte sequence with the single key it must give; its rows are decoded whole and again
 * cut at every position. The other scripts calls of feed and expire at given moments, for the
 * cases where the gap between bytes decides the result. Time is a plain number of milliseconds
 * passed in by the test, so nothing sleeps. Each case starts with a decoder of its own, because
 * held-back bytes and a preceding CR carry over from one call to the next.
 */
#include "console/keys/keys.h"

#include <gtest/gtest.h>

#include "console/keys/key_names.h"
#include "console/model/charset.h"

using namespace poker;
using namespace poker::model;

namespace {

using Keys = std::vector<std::string>;

// The expected key for function key n. F11 and F12 need an offset of their own: 58 + 11 would give
// 69, while the key expected for F11 is 122 + 11 = 133.
std::string f(int n) {
    return keys::extended(n <= 10 ? 58 + n : 122 + n);
}  // F1-F10 59-68, F11 133, F12 134

// One expectation: fed to a fresh decoder, these bytes make exactly one key. Several tests run
// over the same rows, so a new row must also have no shorter beginning that already gives a key,
// or the split test fails.
struct Row {
    // A string that knows its length, so that the Ctrl+Space row can hold its single zero byte; a
    // char pointer would end there.
    std::string bytes;
    std::string key;
    // Names the row when a check fails. Labels may repeat, so the key that was expected helps to
    // tell such rows apart.
    const char* where;
};

// What each terminal family sends, and the key it must become.
const Row kFamilies[] = {
    // Ordinary keys.
    {"a", "a", "a letter"},
    {" ", " ", "the space bar"},
    {"\r", keys::enter, "Enter in raw mode"},
    {"\n", keys::enter, "Enter sent as line feed"},
    {"\x7f", keys::backspace, "Backspace as DEL: most terminals"},
    {"\b", keys::backspace, "Backspace as BS"},
    {"\t", keys::tab, "Tab"},
    {"\x01", "\x01", "Ctrl+A passes as its control code"},
    {std::string(1, '\0'), keys::kUnknownKey,
     "Ctrl+Space, which must not look like half an extended key"},
    // Cursor keys, normal and application mode.
    {"\x1b[A", keys::up, "xterm normal"},
    {"\x1b[B", keys::down, "xterm normal"},
    {"\x1b[C", keys::right, "xterm normal"},
    {"\x1b[D", keys::left, "xterm normal"},
    {"\x1bOA", keys::up, "xterm application"},
    {"\x1bOB", keys::down, "xterm application"},
    {"\x1bOC", keys::right, "xterm application"},
    {"\x1bOD", keys::left, "xterm application"},
    {"\x1b[a", keys::up, "rxvt Shift+Up"},
    {"\x1b[b", keys::down, "rxvt Shift+Down"},
    {"\x1b[c", keys::right, "rxvt Shift+Right"},
    {"\x1b[d", keys::left, "rxvt Shift+Left"},
    {"\x1bOa", keys::up, "rxvt Ctrl+Up"},
    {"\x1bOb", keys::down, "rxvt Ctrl+Down"},
    {"\x1bOc", keys::right, "rxvt Ctrl+Right"},
    {"\x1bOd", keys::left, "rxvt Ctrl+Left"},
    // Home and End.
    {"\x1b[H", keys::home, "xterm normal"},
    {"\x1b[F", keys::end, "xterm normal"},
    {"\x1bOH", keys::home, "xterm application"},
    {"\x1bOF", keys::end, "xterm application"},
    {"\x1b[1~", keys::home, "tmux, screen, Linux console"},
    {"\x1b[4~", keys::end, "tmux, screen, Linux console"},
    {"\x1b[7~", keys::home, "rxvt"},
    {"\x1b[8~", keys::end, "rxvt"},
    // Editing keys.
    {"\x1b[2~", keys::insert, "VT220"},
    {"\x1b[3~", keys::del, "VT220"},
    {"\x1b[5~", keys::pageUp, "VT220"},
    {"\x1b[6~", keys::pageDown, "VT220"},
    // Shift+Tab.
    {"\x1b[Z", keys::shiftTab, "back-tab"},
    {"\x1b\t", keys::shiftTab, "Linux console"},
    // Function keys.
    {"\x1bOP", f(1), "xterm"},
    {"\x1bOQ", f(2), "xterm"},
    {"\x1bOR", f(3), "xterm"},
    {"\x1bOS", f(4), "xterm"},
    {"\x1b[P", f(1), "xterm, modifier dropped"},
    {"\x1b[Q", f(2), "xterm, modifier dropped"},
    {"\x1b[R", f(3), "xterm, modifier dropped"},
    {"\x1b[S", f(4), "xterm, modifier dropped"},
    {"\x1b[11~", f(1), "rxvt"},
    {"\x1b[12~", f(2), "rxvt"},
    {"\x1b[13~", f(3), "rxvt"},
    {"\x1b[14~", f(4), "rxvt"},
    {"\x1b[[A", f(1), "Linux console"},
    {"\x1b[[B", f(2), "Linux console"},
    {"\x1b[[C", f(3), "Linux console"},
    {"\x1b[[D", f(4), "Linux console"},
    {"\x1b[[E", f(5), "Linux console"},
    {"\x1b[15~", f(5), "VT220"},
    {"\x1b[17~", f(6), "VT220"},
    {"\x1b[18~", f(7), "VT220"},
    {"\x1b[19~", f(8), "VT220"},
    {"\x1b[20~", f(9), "VT220"},
    {"\x1b[21~", f(10), "VT220"},
    {"\x1b[23~", f(11), "VT220"},
    {"\x1b[24~", f(12), "VT220"},
    {"\x1bOM", keys::enter, "keypad Enter, application keypad"},
    {"\x1bOp", "0", "keypad 0, application keypad"},
    {"\x1bOq", "1", "keypad 1, application keypad"},
    {"\x1bOr", "2", "keypad 2, application keypad"},
    {"\x1bOs", "3", "keypad 3, application keypad"},
    {"\x1bOt", "4", "keypad 4, application keypad"},
    {"\x1bOu", "5", "keypad 5, application keypad"},
    {"\x1bOv", "6", "keypad 6, application keypad"},
    {"\x1bOw", "7", "keypad 7, application keypad"},
    {"\x1bOx", "8", "keypad 8, application keypad"},
    {"\x1bOy", "9", "keypad 9, application keypad"},
    {"\x1bOn", ".", "keypad point, application keypad"},
    {"\x1bOl", ",", "keypad comma, VT220 application keypad"},
    {"\x1bOk", "+", "keypad plus, application keypad"},
    {"\x1bOm", "-", "keypad minus, application keypad"},
    {"\x1bOj", "*", "keypad times, application keypad"},
    {"\x1bOo", "/", "keypad divide, application keypad"},
    {"\x1bOX", "=", "keypad equals, xterm application keypad"},
    {"\x1bO2q", "1", "xterm Shift+keypad 1, application keypad"},
    // Modifiers do not change the key.
    {"\x1b[1;5D", keys::left, "xterm Ctrl+Left"},
    {"\x1b[1;2F", keys::end, "xterm Shift+End"},
    {"\x1b[1;3H", keys::home, "xterm Alt+Home"},
    {"\x1b[1;2P", f(1), "xterm Shift+F1"},
    {"\x1b[5;5~", keys::pageUp, "xterm Ctrl+PgUp"},
    {"\x1b[3;2~", keys::del, "xterm Shift+Delete"},
    {"\x1b[15;2~", f(5), "xterm Shift+F5"},
    {"\x1bO5D", keys::left, "old xterm Ctrl+Left"},
    {"\x1bO2P", f(1), "old xterm Shift+F1"},
    {"\x1b[7$", keys::home, "rxvt Shift+Home"},
    {"\x1b[8^", keys::end, "rxvt Ctrl+End"},
    {"\x1b[2@", keys::insert, "rxvt Ctrl+Shift+Insert"},
    // Characters typed as UTF-8 become their code page 437 code.
    {"è", "\x8a", "è"},
    {"à", "\x85", "à"},
    {"ù", "\x97", "ù"},
    {"░", "\xb0", "a three-byte character"},
    // ...and one unknown key when the page lacks them, or has them only among
    // the glyphs of control codes: ♪ and ← must not act as Enter and Esc.
    {"€", keys::kUnknownKey, "not in the page"},
    {"😀", keys::kUnknownKey, "four bytes, not in the page"},
    {"♪", keys::kUnknownKey, "the glyph of 13"},
    {"←", keys::kUnknownKey, "the glyph of 27"},
    {"\xc2\x9b", keys::kUnknownKey, "a C1 control as UTF-8"},
    // Sequences that name no key are one unknown key, whole.
    {"\x1b[200~", keys::kUnknownKey, "bracketed paste start"},
    {"\x1b[?1;2c", keys::kUnknownKey, "a device attributes reply"},
    {"\x1b[E", keys::kUnknownKey, "keypad 5"},
    {"\x1b[2;5D", keys::kUnknownKey, "a cursor key with a count"},
    {"\x1b[" + std::string(100, '1') + "~", keys::kUnknownKey, "garbage longer than any key"},
};

// Decodes bytes that arrive in one read, then looks at the clock 1000 ms later. That is past the
// half-second wait, so an unfinished tail comes out too: E2 96, the start of a three-byte
// character, is held back by feed and becomes one unknown key in expire.
Keys decodeAtOnce(const std::string& bytes) {
    keys::KeyDecoder decoder;
    Keys keys = decoder.feed(bytes, 0);
    for (auto& key : decoder.expire(1000)) keys.push_back(key);
    return keys;
}

}  // namespace

// The added "z" catches errors in both directions. A decoder that stopped early in ESC [ 200 ~
// would let the remaining characters through as typed text, and one that read too far would
// swallow the "z".
TEST(KeyDecoder, EveryTerminalFamilysBytesBecomeOneKey) {
    for (const Row& row : kFamilies) {
        SCOPED_TRACE(row.where);
        // A key after the sequence shows that it ended where it should.
        EXPECT_EQ(decodeAtOnce(row.bytes + "z"), (Keys{row.key, "z"}));
    }
}

// Reads may end anywhere inside a key. Nothing may come out of the first part, and the last byte
// must complete the key without any call of expire.
TEST(KeyDecoder, ASequenceSplitAcrossReadsDecodesTheSame) {
    for (const Row& row : kFamilies) {
        // Cuts fall strictly inside the sequence: the six bytes of ESC [ 1 ; 5 D are cut in five
        // places, and a row of one byte is passed over.
        for (std::size_t cut = 1; cut < row.bytes.size(); ++cut) {
            SCOPED_TRACE(::testing::Message() << row.where << ", cut after " << cut);
            keys::KeyDecoder decoder;
            Keys keys = decoder.feed(row.bytes.substr(0, cut), 0);
            EXPECT_TRUE(keys.empty());
            // The rest comes 30 ms later, well within the wait of 500 ms; a gap as long as the
            // wait would make the first part come out by itself.
            for (auto& key : decoder.feed(row.bytes.substr(cut), 30)) keys.push_back(key);
            EXPECT_EQ(keys, Keys{row.key});
        }
    }
}

// A character typed beyond ASCII must not be taken for a letter or digit of a reply. The first
// byte of its key decides: è gives 8A, which is 138 and lies outside 32 to 126.
TEST(KeyDecoder, KeysTypedCharactersNeverLookLikePrintableAscii) {
    for (const Row& row : kFamilies) {
        // Keeps the rows that start with a UTF-8 lead byte. Without the cast, a platform with
        // signed char would see those bytes as negative and skip every one of them.
        if (static_cast<unsigned char>(row.bytes[0]) < 0x80) continue;
        const Keys keys = decodeAtOnce(row.bytes);
        // Must stop the test on failure, since the next line reads the first key.
        ASSERT_EQ(keys.size(), 1u) << row.where;
        const auto code = static_cast<unsigned char>(keys[0][0]);
        EXPECT_FALSE(code >= 32 && code <= 126) << row.where;
    }
}

namespace {

// One read of the terminal at a moment (milliseconds), or, with no bytes, a
// look at the clock at that moment; and the keys that come out of it.
struct Step {
    // Moments rise within each case; only the gaps between them matter, not where they start.
    std::int64_t at;
    std::string bytes;
    // Just the keys that this one call returns, not those collected since the first step.
    Keys keys;
};
struct Timing {
    const char* what;
    // Needs at least one step, because the closing check counts from the last one.
    std::vector<Step> steps;
};

// The cases pin both sides of the limit: a byte 499 ms after the previous one still continues the
// sequence, one at 500 ms does not. A LF joins the CR before it after 200 ms but not after 500.
// Where a letter or digit follows Esc, the text is put together from two pieces or the digit
// starts a piece, since a hex escape in a literal takes in every hex digit after it.
const Timing kTimings[] = {
    {"a lone Esc is Esc once the wait is over, not before",
     {{1000, "\x1b", {}}, {1499, "", {}}, {1500, "", {keys::escape}}}},
    {"an End whose bytes come 300 ms apart over a slow link",
     {{0, "\x1b", {}}, {300, "[", {}}, {600, "F", {keys::end}}}},
    {"an End cut after its introducer", {{0, "\x1b[", {}}, {499, "F", {keys::end}}}},
    {"what comes after the wait is Esc followed by typed text",
     {{0, "\x1b", {}}, {500, "[F", {keys::escape, "[", "F"}}}},
    {"a new Esc ends the wait at once",
     {{0, "\x1b", {}}, {10, "\x1b", {keys::escape}}, {20, "[A", {keys::up}}}},
    {"Enter cannot continue a sequence: Esc and Enter at once",
     {{0, "\x1b\r", {keys::escape, keys::enter}}}},
    // Alt with a letter sends the same bytes; the game gives Alt no meaning.
    {"Esc then a letter in one read is Esc and the letter",
     {{0, std::string("\x1b") + "a", {keys::escape, "a"}}}},
    {"Esc then a letter in the next read within the wait is Esc and the letter",
     {{0, "\x1b", {}}, {120, "A", {keys::escape, "A"}}}},
    {"Esc then a digit or a blank, which start no sequence either",
     {{0, std::string("\x1b") + "1\x1b ", {keys::escape, "1", keys::escape, " "}}}},
    {"a broken sequence is given up at once, and the next key stands",
     {{0, "\x1b[1;\x1b", {keys::kUnknownKey}}, {5, "[4~", {keys::end}}}},
    {"CR LF in one read is one Enter", {{0, "\r\n", {keys::enter}}}},
    {"CR NUL, as telnet sends Enter, is one Enter", {{0, std::string("\r\0", 2), {keys::enter}}}},
    {"CR and LF split over two reads are still one Enter",
     {{0, "\r", {keys::enter}}, {200, "\n", {}}}},
    {"pasted CR LF lines are one Enter each",
     {{0, "1\r\n2\r\n", {"1", keys::enter, "2", keys::enter}}}},
    {"a LF long after a CR is a second Enter",
     {{0, "\r", {keys::enter}}, {500, "\n", {keys::enter}}}},
    {"two CRs are two Enters", {{0, "\r\r", {keys::enter, keys::enter}}}},
    {"LF before CR pairs with nothing", {{0, "\n\r", {keys::enter, keys::enter}}}},
    {"a NUL after something else is still its own unknown key",
     {{0, std::string("\r1\0", 3), {keys::enter, "1", keys::kUnknownKey}}}},
};

}  // namespace

TEST(KeyDecoder, KeysArriveAsTheirBytesAndTheirTimingSay) {
    for (const Timing& timing : kTimings) {
        SCOPED_TRACE(timing.what);
        keys::KeyDecoder decoder;
        for (const Step& step : timing.steps) {
            // The decoder must notice an elapsed wait in feed as well: the case with "[F" at 500
            // ms expects Esc first although expire was not called in between.
            const Keys keys =
                step.bytes.empty() ? decoder.expire(step.at) : decoder.feed(step.bytes, step.at);
            EXPECT_EQ(keys, step.keys) << "at " << step.at << " ms";
        }
        // Ten seconds on, any byte still held would come out as a key, so an empty result shows
        // that the steps accounted for everything.
        EXPECT_EQ(decoder.expire(timing.steps.back().at + 10'000), Keys{}) << "nothing held back";
    }
}

// The pause that a lone Esc was typed in must see it as typed then, though
// it comes out only when the wait is over.
TEST(KeyDecoder, WhatIsHeldBackKnowsWhenItsFirstByteCame) {
    keys::KeyDecoder decoder;
    EXPECT_EQ(decoder.heldSince(), std::nullopt);
    decoder.feed("\x1b", 1000);
    EXPECT_EQ(decoder.heldSince(), 1000);
    // One millisecond early: the look at the clock releases nothing and must leave the recorded
    // moment alone.
    EXPECT_EQ(decoder.expire(1499), Keys{});
    EXPECT_EQ(decoder.heldSince(), 1000);
    EXPECT_EQ(decoder.expire(1500), Keys{keys::escape});
    EXPECT_EQ(decoder.heldSince(), std::nullopt);

    // A second sequence on the same decoder must start from its own moment, 2000, with nothing
    // left of the first.
    decoder.feed("\x1b[", 2000);
    decoder.feed("1;", 2300);
    EXPECT_EQ(decoder.heldSince(), 2000) << "the sequence's first byte, not its latest";
    decoder.feed("5D", 2400);
    EXPECT_EQ(decoder.heldSince(), std::nullopt);
}

// Each byte moves the deadline: 1000 + 500 = 1500, then 1400 + 500 = 1900. The F at 1800 therefore
// still completes the sequence, though it comes 800 ms after the Esc. Once nothing is held there
// is no deadline.
TEST(KeyDecoder, TheWaitEndsHalfASecondAfterTheLatestByte) {
    keys::KeyDecoder decoder;
    decoder.feed("\x1b", 1000);
    EXPECT_EQ(decoder.deadline(), 1500);
    decoder.feed("[", 1400);
    EXPECT_EQ(decoder.deadline(), 1900);
    decoder.feed("F", 1800);
    EXPECT_EQ(decoder.deadline(), std::nullopt);
}

// Keys of one, two, three and four bytes follow each other directly, and feed alone must return
// them all in order. None of them may wait for the clock or take a byte from its neighbour.
TEST(KeyDecoder, SeveralKeysInOneRead) {
    keys::KeyDecoder decoder;
    EXPECT_EQ(decoder.feed("ab\x1b[Dè\x1b[3~\r", 0),
              (Keys{"a", "b", keys::left, "\x8a", keys::del, keys::enter}));
}

// The byte that breaks a sequence is not lost with it but starts the next key. Bytes that cannot
// start a character count one by one, so 80 FF is two unknown keys, while E2 96 is a proper
// beginning and counts as one. The last two cases come out only through the expire in
// decodeAtOnce.
TEST(KeyDecoder, WhatIsCutShortIsOneUnknownKeyAndWhatFollowsStaysIntact) {
    const struct {
        std::string bytes;
        Keys keys;
        const char* what;
    } cases[] = {
        {"\x1b[1;\r", {keys::kUnknownKey, keys::enter}, "a sequence broken by Enter"},
        {"\x1b[5\x1b[A", {keys::kUnknownKey, keys::up}, "a sequence broken by another"},
        {"\xc3"
         "a",
         {keys::kUnknownKey, "a"},
         "a character broken by a letter"},
        {"\x80\xff", {keys::kUnknownKey, keys::kUnknownKey}, "bytes that start no character"},
        {"\xe2\x96", {keys::kUnknownKey}, "a character never finished"},
        {"\x1b[", {keys::kUnknownKey}, "a sequence never finished"},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeAtOnce(c.bytes), c.keys) << c.what;
}

TEST(KeyDecoder, InASetOfOneBytePerCharacterEachByteIsItsCharacter) {
    // E8 is è by itself here, whereas in UTF-8 it would lead a character of three bytes and be
    // held back. Escape sequences are still recognised in such a set.
    keys::KeyDecoder latin1(charsetNamed("ISO-8859-1"));
    EXPECT_EQ(latin1.feed("\xe8\xe0\xf9\xa4"
                          "a\x9b\x1b[D",
                          0),
              (Keys{"\x8a", "\x85", "\x97", keys::kUnknownKey, "a", keys::kUnknownKey, keys::left}))
        << "è à ù, then a sign the page lacks, a letter, a C1 control, an arrow";
    // This is the name glibc reports for ASCII in the C locale. E8 is no character there, so it
    // must give an unknown key at once and leave the "z" after it alone.
    keys::KeyDecoder ascii(charsetNamed("ANSI_X3.4-1968"));
    EXPECT_EQ(ascii.feed("\xe8"
                         "z",
                         0),
              (Keys{keys::kUnknownKey, "z"}));
}

/*
 * Feeds raw terminal bytes to KeyDecoder and checks the keys that come out. The table kFamilies
 * pairs byte sequences with the one key each must give, and three tests walk it: with the bytes
 * whole, with them cut in two at each position, and for the codes of non-ASCII characters. The
 * other tests bring their own bytes for timeouts, several keys in one read and broken input. Time
 * is a plain number of milliseconds handed to feed and expire, so the timeout is tested without
 * waiting.
 */
#include "console/keys.h"

#include <gtest/gtest.h>

#include "console/console.h"

namespace {

using Keys = std::vector<std::string>;

// The codes jump after F10, hence two offsets: f(10) is 58 + 10 = 68, but f(11) is 122 + 11 = 133.
// n is not checked; the table calls this with 1 to 12.
std::string f(int n) {
    return keys::extended(n <= 10 ? 58 + n : 122 + n);
}  // F1-F10 59-68, F11 133, F12 134

// One input and the single key it must become. A new row has to hold exactly one key, and no
// shorter beginning of its bytes may already give a key, since the split test expects nothing from
// the first part. bytes is a std::string so that the row with a lone zero byte keeps its length of
// 1.
struct Row {
    std::string bytes;
    std::string key;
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
    {std::string(1, '\0'), kUnknownKey,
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
    {"€", kUnknownKey, "not in the page"},
    {"😀", kUnknownKey, "four bytes, not in the page"},
    {"♪", kUnknownKey, "the glyph of 13"},
    {"←", kUnknownKey, "the glyph of 27"},
    {"\xc2\x9b", kUnknownKey, "a C1 control as UTF-8"},
    // Sequences that name no key are one unknown key, whole.
    {"\x1b[200~", kUnknownKey, "bracketed paste start"},
    {"\x1b[?1;2c", kUnknownKey, "a device attributes reply"},
    {"\x1b[E", kUnknownKey, "keypad 5"},
    {"\x1b[2;5D", kUnknownKey, "a cursor key with a count"},
    {"\x1b[" + std::string(100, '1') + "~", kUnknownKey, "garbage longer than any key"},
    {"\x1bx", kUnknownKey, "Alt+x"},
};

// Gives the keys of bytes that arrive in one read with silence after them. The expiry at 1000 lies
// far past the 50 ms limit, so whatever the decoder still holds comes out too: "\x1b[" gives
// nothing from feed and one unknown key from expire.
Keys decodeAtOnce(const std::string& bytes) {
    KeyDecoder decoder;
    Keys keys = decoder.feed(bytes, 0);
    // Held bytes came last, so their keys are appended after those from feed to keep the typing
    // order.
    for (auto& key : decoder.expire(1000)) keys.push_back(key);
    return keys;
}

}  // namespace

// A decoder that stops too early leaves extra keys before the z, and one that reads too far
// swallows it. "\x1b[1;5D" and z must give Left and z, with no stray "5" or "D" between them.
TEST(KeyDecoder, EveryTerminalFamilysBytesBecomeOneKey) {
    for (const Row& row : kFamilies) {
        SCOPED_TRACE(row.where);
        // A key after the sequence shows that it ended where it should.
        EXPECT_EQ(decodeAtOnce(row.bytes + "z"), (Keys{row.key, "z"}));
    }
}

TEST(KeyDecoder, ASequenceSplitAcrossReadsDecodesTheSame) {
    for (const Row& row : kFamilies) {
        // Both parts are non-empty at every cut, so rows of one byte are not tried here. "\x1b[A"
        // is cut twice: after Esc and after the bracket.
        for (std::size_t cut = 1; cut < row.bytes.size(); ++cut) {
            SCOPED_TRACE(::testing::Message() << row.where << ", cut after " << cut);
            // A new decoder for each cut, so that bytes held from one cut cannot reach the next.
            KeyDecoder decoder;
            Keys keys = decoder.feed(row.bytes.substr(0, cut), 0);
            EXPECT_TRUE(keys.empty());
            // 30 is within the 50 ms, so the held part must still be waiting. Past the limit, a
            // cut after Esc would give Esc and then plain characters.
            for (auto& key : decoder.feed(row.bytes.substr(cut), 30)) keys.push_back(key);
            EXPECT_EQ(keys, Keys{row.key});
        }
    }
}

TEST(KeyDecoder, KeysTypedCharactersNeverLookLikePrintableAscii) {
    for (const Row& row : kFamilies) {
        // Leaves the rows that start with a UTF-8 lead byte. Without the cast, a signed char would
        // make 0xC3 negative, below 0x80, and every row would be skipped.
        if (static_cast<unsigned char>(row.bytes[0]) < 0x80) continue;
        const Keys keys = decodeAtOnce(row.bytes);
        // An assertion that stops the test, because the next line indexes the first key.
        ASSERT_EQ(keys.size(), 1u) << row.where;
        const auto code = static_cast<unsigned char>(keys[0][0]);
        EXPECT_FALSE(code >= 32 && code <= 126) << row.where;
    }
}

TEST(KeyDecoder, ALoneEscIsEscOnlyOnceFiftyMillisecondsPassWithoutMore) {
    KeyDecoder decoder;
    EXPECT_TRUE(decoder.feed("\x1b", 1000).empty());
    // The deadline is the arrival time plus 50. The checks on either side use 1049 and 1051, so
    // what happens at exactly 1050 is not pinned here.
    EXPECT_EQ(decoder.deadline(), 1050);
    EXPECT_TRUE(decoder.expire(1049).empty());
    EXPECT_EQ(decoder.expire(1051), Keys{keys::escape});
    // Once the Esc is out nothing is held, so there is no deadline left to wait for.
    EXPECT_EQ(decoder.deadline(), std::nullopt);

    // The rest of a sequence within the time is the sequence...
    KeyDecoder quick;
    quick.feed("\x1b", 0);
    EXPECT_EQ(quick.feed("[D", 49), Keys{keys::left});
    // ...and after it, Esc followed by what was typed.
    KeyDecoder slow;
    // No expire call comes between the two reads: feed itself must compare the times and release
    // the old Esc before it takes the new bytes.
    slow.feed("\x1b", 0);
    EXPECT_EQ(slow.feed("[D", 51), (Keys{keys::escape, "[", "D"}));
}

// The second Esc starts a sequence of its own and releases the first as a key. Enter stays a
// separate key too, unlike Tab, which makes Shift+Tab with the Esc before it, and x, which makes
// one unknown key.
TEST(KeyDecoder, EscBeforeAnotherKeyIsEscAndThatKey) {
    EXPECT_EQ(decodeAtOnce("\x1b\x1b[A"), (Keys{keys::escape, keys::up}));
    EXPECT_EQ(decodeAtOnce("\x1b\r"), (Keys{keys::escape, keys::enter}));
}

TEST(KeyDecoder, SeveralKeysInOneRead) {
    KeyDecoder decoder;
    // There is no expire here, so complete keys must come from feed alone, including the Enter at
    // the very end.
    EXPECT_EQ(decoder.feed("ab\x1b[Dè\x1b[3~\r", 0),
              (Keys{"a", "b", keys::left, "\x8a", keys::del, keys::enter}));
}

// The byte that breaks a sequence is not lost with it but starts the next key: in "\x1b[1;\r" the
// Enter survives. An unfinished end needs the expiry in decodeAtOnce to come out. The literal
// "\xc3" "a" is in two pieces because \xc3a would be read as a single hex escape.
TEST(KeyDecoder, WhatIsCutShortIsOneUnknownKeyAndWhatFollowsStaysIntact) {
    const struct {
        std::string bytes;
        Keys keys;
        const char* what;
    } cases[] = {
        {"\x1b[1;\r", {kUnknownKey, keys::enter}, "a sequence broken by Enter"},
        {"\x1b[5\x1b[A", {kUnknownKey, keys::up}, "a sequence broken by another"},
        {"\xc3"
         "a",
         {kUnknownKey, "a"},
         "a character broken by a letter"},
        {"\x80\xff", {kUnknownKey, kUnknownKey}, "bytes that start no character"},
        {"\xe2\x96", {kUnknownKey}, "a character never finished"},
        {"\x1b[", {kUnknownKey}, "a sequence never finished"},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeAtOnce(c.bytes), c.keys) << c.what;
}

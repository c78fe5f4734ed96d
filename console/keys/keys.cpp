#include "console/keys/keys.h"

#include <algorithm>

#include "console/keys/key_names.h"
#include "console/model/cp437.h"

namespace poker::keys {

namespace {

constexpr char kEsc = '\x1b';

struct KeySequence {
    std::string_view bytes;  // without modifier parameters, see canonical()
    std::string key;
};

// What the terminal families send for the keys without a character code.
// Sequences are stored as they come without modifiers; canonical() strips the
// Shift/Alt/Ctrl parameter, so CSI 1;5D (Ctrl+Left in xterm) finds CSI D and
// CSI 5;2~ finds CSI 5~.
const KeySequence kSequences[] = {
    // Cursor keys, normal cursor mode: xterm, VTE, the Linux console, rxvt, tmux, screen.
    {"\x1b[A", keys::up},
    {"\x1b[B", keys::down},
    {"\x1b[C", keys::right},
    {"\x1b[D", keys::left},
    // Cursor keys, application cursor mode (SS3): xterm and friends after DECCKM.
    {"\x1bOA", keys::up},
    {"\x1bOB", keys::down},
    {"\x1bOC", keys::right},
    {"\x1bOD", keys::left},
    // rxvt: Shift+arrows as CSI a-d, Ctrl+arrows as SS3 a-d.
    {"\x1b[a", keys::up},
    {"\x1b[b", keys::down},
    {"\x1b[c", keys::right},
    {"\x1b[d", keys::left},
    {"\x1bOa", keys::up},
    {"\x1bOb", keys::down},
    {"\x1bOc", keys::right},
    {"\x1bOd", keys::left},
    // Home and End: xterm in normal and in application mode.
    {"\x1b[H", keys::home},
    {"\x1b[F", keys::end},
    {"\x1bOH", keys::home},
    {"\x1bOF", keys::end},
    // Home and End as VT220 editing keys: the Linux console, tmux, screen.
    {"\x1b[1~", keys::home},
    {"\x1b[4~", keys::end},
    // Home and End in rxvt.
    {"\x1b[7~", keys::home},
    {"\x1b[8~", keys::end},
    // The other VT220 editing keys, the same everywhere.
    {"\x1b[2~", keys::insert},
    {"\x1b[3~", keys::del},
    {"\x1b[5~", keys::pageUp},
    {"\x1b[6~", keys::pageDown},
    // Shift+Tab: back-tab everywhere, ESC Tab on the Linux console.
    {"\x1b[Z", keys::shiftTab},
    {"\x1b\t", keys::shiftTab},
    // F1-F4: SS3 in xterm and VTE; CSI P-S when xterm adds a modifier (CSI 1;2P).
    {"\x1bOP", keys::extended(59)},
    {"\x1bOQ", keys::extended(60)},
    {"\x1bOR", keys::extended(61)},
    {"\x1bOS", keys::extended(62)},
    {"\x1b[P", keys::extended(59)},
    {"\x1b[Q", keys::extended(60)},
    {"\x1b[R", keys::extended(61)},
    {"\x1b[S", keys::extended(62)},
    // F1-F4 in rxvt and old xterm.
    {"\x1b[11~", keys::extended(59)},
    {"\x1b[12~", keys::extended(60)},
    {"\x1b[13~", keys::extended(61)},
    {"\x1b[14~", keys::extended(62)},
    // F1-F5 on the Linux console.
    {"\x1b[[A", keys::extended(59)},
    {"\x1b[[B", keys::extended(60)},
    {"\x1b[[C", keys::extended(61)},
    {"\x1b[[D", keys::extended(62)},
    {"\x1b[[E", keys::extended(63)},
    // F5-F12, the same everywhere; the gaps at 16 and 22 are the VT220's.
    {"\x1b[15~", keys::extended(63)},
    {"\x1b[17~", keys::extended(64)},
    {"\x1b[18~", keys::extended(65)},
    {"\x1b[19~", keys::extended(66)},
    {"\x1b[20~", keys::extended(67)},
    {"\x1b[21~", keys::extended(68)},
    {"\x1b[23~", keys::extended(133)},
    {"\x1b[24~", keys::extended(134)},
    // The keypad in application keypad mode (DECKPAM), which an earlier
    // program may have left on: SS3 and a letter for each key, as the VT100
    // defined them and xterm, VTE, rxvt, the Linux console, tmux and screen send.
    {"\x1bOM", keys::enter},
    {"\x1bOp", "0"},
    {"\x1bOq", "1"},
    {"\x1bOr", "2"},
    {"\x1bOs", "3"},
    {"\x1bOt", "4"},
    {"\x1bOu", "5"},
    {"\x1bOv", "6"},
    {"\x1bOw", "7"},
    {"\x1bOx", "8"},
    {"\x1bOy", "9"},
    {"\x1bOn", "."},
    {"\x1bOl", ","},  // the VT220's keypad comma; xterm's KP_Separator
    {"\x1bOk", "+"},
    {"\x1bOm", "-"},
    {"\x1bOj", "*"},
    {"\x1bOo", "/"},
    {"\x1bOX", "="},  // xterm's KP_Equal
};

bool isDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The form a finished sequence is looked up by: the modifier parameter after
// ";" goes; rxvt's "$", "^" and "@" (Shift, Ctrl, both) become "~"; a letter
// key keeps no parameter at all (xterm sends CSI 1;5D, old xterm SS3 5D).
std::string canonical(std::string_view sequence) {
    if (sequence.size() < 3 || sequence[1] == '\t' || sequence.substr(0, 3) == "\x1b[[")
        return std::string(sequence);
    const std::string_view introducer = sequence.substr(0, 2);
    const char final = sequence.back();
    const std::string_view parameters = sequence.substr(2, sequence.size() - 3);
    const std::string_view first = parameters.substr(0, parameters.find(';'));
    std::string out(introducer);
    if (final == '~' || final == '$' || final == '^' || final == '@') {
        if (!isDigits(first)) return std::string(sequence);
        out += first;
        out += '~';
    } else {
        const bool modifierOnly = parameters.empty() || first.empty() || first == "1" ||
                                  (introducer == "\x1bO" && isDigits(parameters));
        if (!modifierOnly) return std::string(sequence);
        out += final;
    }
    return out;
}

const std::string& keyOf(std::string_view sequence) {
    const std::string form = canonical(sequence);
    for (const KeySequence& entry : kSequences)
        if (entry.bytes == form) return entry.key;
    return kUnknownKey;
}

std::string plainKey(unsigned char byte) {
    switch (byte) {
        case '\r':
        case '\n':
            return keys::enter;
        case 0x7F:
        case '\b':
            return keys::backspace;
        // A lone code 0 would read as the first half of an extended key.
        case 0:
            return kUnknownKey;
        default:
            return std::string(1, static_cast<char>(byte));
    }
}

std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

KeyDecoder::KeyDecoder(const model::Charset& charset) : utf8_(charset.utf8) {
    for (unsigned byte = 0x80; byte < 0x100; ++byte) {
        const auto code = model::cp437::fromCodePoint(charset.characters[byte]);
        // As for UTF-8: only the upper half of the page.
        if (charset.characters[byte] != 0 && code && *code >= 0x80) upperHalf_[byte - 0x80] = *code;
    }
}

std::vector<std::string> KeyDecoder::feed(std::string_view bytes, std::int64_t nowMs) {
    std::vector<std::string> out = expire(nowMs);
    now_ = nowMs;
    for (char ch : bytes) take(static_cast<unsigned char>(ch), out);
    return out;
}

std::optional<std::int64_t> KeyDecoder::deadline() const {
    if (pending_.empty()) return std::nullopt;
    return lastByteAt_ + kEscapeTimeoutMs;
}

std::optional<std::int64_t> KeyDecoder::heldSince() const {
    if (pending_.empty()) return std::nullopt;
    return firstByteAt_;
}

std::vector<std::string> KeyDecoder::expire(std::int64_t nowMs) {
    std::vector<std::string> out;
    if (!pending_.empty() && nowMs >= lastByteAt_ + kEscapeTimeoutMs) giveUp(out);
    return out;
}

void KeyDecoder::hold(unsigned char byte) {
    if (pending_.empty()) firstByteAt_ = now_;
    pending_ += static_cast<char>(byte);
    lastByteAt_ = now_;
}

void KeyDecoder::giveUp(std::vector<std::string>& out) {
    out.push_back(pending_.size() == 1 && pending_[0] == kEsc ? keys::escape : kUnknownKey);
    pending_.clear();
    utf8Length_ = 0;
}

void KeyDecoder::take(unsigned char byte, std::vector<std::string>& out) {
    if (carriageReturnAt_) {
        const bool sameEnter =
            (byte == '\n' || byte == 0) && now_ - *carriageReturnAt_ < kEscapeTimeoutMs;
        carriageReturnAt_.reset();
        if (sameEnter) return;
    }
    if (utf8Length_ != 0) return takeUtf8Byte(byte, out);
    if (!pending_.empty()) return takeSequenceByte(byte, out);
    if (byte == kEsc) return hold(byte);
    if (byte >= 0x80 && !utf8_) {
        const std::uint8_t code = upperHalf_[byte - 0x80];
        return out.push_back(code ? std::string(1, static_cast<char>(code)) : kUnknownKey);
    }
    if (byte >= 0x80) {
        utf8Length_ = utf8Length(byte);
        if (utf8Length_ == 0) return out.push_back(kUnknownKey);  // not a UTF-8 lead byte
        return hold(byte);
    }
    if (byte == '\r') carriageReturnAt_ = now_;
    out.push_back(plainKey(byte));
}

void KeyDecoder::takeUtf8Byte(unsigned char byte, std::vector<std::string>& out) {
    if ((byte & 0xC0) != 0x80) {  // cut short: what came is one unknown key
        giveUp(out);
        return take(byte, out);
    }
    hold(byte);
    if (pending_.size() < utf8Length_) return;
    char32_t point = static_cast<unsigned char>(pending_[0]) & (0x7F >> utf8Length_);
    for (std::size_t i = 1; i < pending_.size(); ++i)
        point = (point << 6) | (static_cast<unsigned char>(pending_[i]) & 0x3F);
    const char32_t smallest = utf8Length_ == 2 ? 0x80 : utf8Length_ == 3 ? 0x800 : 0x10000;
    const bool valid = point >= smallest && point <= 0x10FFFF && (point < 0xD800 || point > 0xDFFF);
    pending_.clear();
    utf8Length_ = 0;
    // Only the upper half of the page: a typed "♪" or "←" must not act as
    // Enter or Esc, whose codes those glyphs share.
    const auto code = valid ? model::cp437::fromCodePoint(point) : std::nullopt;
    out.push_back(code && *code >= 0x80 ? std::string(1, static_cast<char>(*code)) : kUnknownKey);
}

void KeyDecoder::takeSequenceByte(unsigned char byte, std::vector<std::string>& out) {
    if (pending_.size() == 1) {  // just ESC
        if (byte == '[' || byte == 'O') return hold(byte);
        if (byte == '\t') {
            pending_ += '\t';
            return finishSequence(out);
        }
        // Esc pressed before another key, Esc included. Alt with a letter
        // sends the same two bytes, but the game gives Alt no meaning, while
        // a player who types Esc and a letter quickly must keep the letter.
        pending_.clear();
        out.push_back(keys::escape);
        return take(byte, out);
    }
    if (pending_ == "\x1b[" && byte == '[') return hold(byte);  // the Linux console's F1-F5
    const bool linuxFunctionKey = pending_.size() == 3 && pending_[2] == '[';
    const bool parameter = byte >= 0x20 && byte <= 0x3F;
    // rxvt ends a shifted editing key with "$", which is otherwise an intermediate byte.
    const bool rxvtShift =
        byte == '$' && pending_[1] == '[' && pending_.back() >= '0' && pending_.back() <= '9';
    if (parameter && !linuxFunctionKey && !rxvtShift) {
        // Garbage runs on until its final byte like any sequence; only its
        // beginning is kept, which names no key.
        if (pending_.size() < kLongestSequence) return hold(byte);
        lastByteAt_ = now_;
        return;
    }
    if ((byte >= 0x40 && byte <= 0x7E) || rxvtShift) {
        pending_ += static_cast<char>(byte);
        return finishSequence(out);
    }
    // A control byte or a character inside a sequence: the sequence is broken off.
    giveUp(out);
    take(byte, out);
}

void KeyDecoder::finishSequence(std::vector<std::string>& out) {
    out.push_back(keyOf(pending_));
    pending_.clear();
}

}  // namespace poker::keys

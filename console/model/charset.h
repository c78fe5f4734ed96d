#pragma once
// The character set the terminal reads and writes, as the locale names it
// (nl_langinfo(CODESET)): UTF-8, or a set of one byte per character such as
// ISO-8859-1. For the latter, what each byte stands for comes from the C
// library's converters, not from a table of ours.

#include <array>
#include <string_view>

namespace poker::model {

struct Charset {
    bool utf8 = true;
    // Without UTF-8: the character each byte stands for on its own, or 0 for
    // a byte that is a control (C0, DEL, C1) or no character alone, such as
    // the first byte of a character of two. Only the other bytes may ever be
    // sent to the terminal as text.
    std::array<char32_t, 256> characters{};

    // The byte that stands for `point`, or 0 when the set has none.
    unsigned char byteFor(char32_t point) const;
};

// Whether `point` is a control (C0, DEL or C1). A byte of that value is never
// sent as text either, whatever the set: terminals read it as a control.
constexpr bool isControl(char32_t point) {
    return point < 0x20 || (point >= 0x7F && point < 0xA0);
}

// The set named `codeset`. A name the C library does not know leaves plain
// ASCII, which every terminal reads alike.
Charset charsetNamed(std::string_view codeset);

}  // namespace poker::model

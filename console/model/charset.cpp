/*
 * Asks iconv what each byte of a one-byte set stands for, and searches the resulting table
 * linearly to get from a character back to its byte. For a UTF-8 name the table stays all zero, so
 * byteFor finds nothing in it.
 */
#include "console/model/charset.h"

#include <iconv.h>

#include <string>

namespace poker::model {

namespace {

bool isUtf8(std::string_view name) {
    std::string folded;
    for (char c : name)
        if (c != '-' && c != '_') folded += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return folded == "UTF8";
}

}  // namespace

unsigned char Charset::byteFor(char32_t point) const {
    // Zero marks bytes without a character; searching for it would return the first such byte,
    // 0x7F.
    if (point == 0) return 0;
    for (unsigned byte = 0x20; byte < 256; ++byte)
        if (characters[byte] == point) return static_cast<unsigned char>(byte);
    return 0;
}

Charset charsetNamed(std::string_view codeset) {
    Charset set;
    set.utf8 = isUtf8(codeset);
    if (set.utf8) return set;
    // Stays as the answer if iconv_open fails; otherwise the loop below overwrites it.
    for (unsigned byte = 0x20; byte < 0x7F; ++byte) set.characters[byte] = byte;

    // glibc's wchar_t is UTF-32 in the machine's order.
    const iconv_t convert = iconv_open("WCHAR_T", std::string(codeset).c_str());
    if (convert == reinterpret_cast<iconv_t>(-1)) return set;
    for (unsigned byte = 0x20; byte < 256; ++byte) {
        if (isControl(byte)) continue;
        char in = static_cast<char>(byte);
        wchar_t out[2] = {};
        char* from = &in;
        std::size_t fromLeft = 1;
        char* to = reinterpret_cast<char*>(out);
        std::size_t toLeft = sizeof out;
        // Back to the initial state, so that no byte is read as the continuation of an earlier
        // one.
        iconv(convert, nullptr, nullptr, nullptr, nullptr);
        // Exactly one wchar_t must come out: a lead byte yields none, and the second slot exposes
        // a byte that yields two.
        const bool whole = iconv(convert, &from, &fromLeft, &to, &toLeft) != std::size_t(-1) &&
                           fromLeft == 0 && toLeft == sizeof out - sizeof(wchar_t);
        const auto point = static_cast<char32_t>(out[0]);
        // One character of its own, and not a control in disguise.
        set.characters[byte] = whole && !isControl(point) ? point : 0;
    }
    iconv_close(convert);
    return set;
}

}  // namespace poker::model

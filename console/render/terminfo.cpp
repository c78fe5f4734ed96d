#include "console/render/terminfo.h"

#include <curses.h>
#include <term.h>

namespace poker::render {

namespace {

// The string capability `name`, without the delays for slow hardware
// ("$<5>") that only tputs would know how to honour.
std::string stringCapability(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
    std::string out;
    for (const char* p = value; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = p;
            while (*close && *close != '>') ++close;
            if (*close) {
                p = close;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

}  // namespace

std::optional<TerminfoEntry> readTerminfo(const std::string& term) {
    if (term.empty()) return std::nullopt;
    int error = 0;
    // No file descriptor: the terminal itself is not looked at, let alone changed.
    if (setupterm(term.c_str(), -1, &error) != OK) return std::nullopt;
    TerminfoEntry entry;
    entry.colours = tigetnum(const_cast<char*>("colors"));
    if (entry.colours < 0) entry.colours = -1;
    entry.cursorAddressing = !stringCapability("cup").empty();
    entry.lineDrawing.pairs = stringCapability("acsc");
    entry.lineDrawing.enter = stringCapability("smacs");
    entry.lineDrawing.leave = stringCapability("rmacs");
    entry.lineDrawing.enable = stringCapability("enacs");
    // The renderer writes these moves in their ECMA-48 forms: a terminal
    // whose entry has them in another form goes without them.
    entry.moves.backgroundErase = tigetflag(const_cast<char*>("bce")) > 0;
    entry.moves.eraseCharacters = stringCapability("ech") == "\x1b[%p1%dX";
    entry.moves.eraseLine = stringCapability("el") == "\x1b[K";
    entry.moves.eraseDisplay = stringCapability("ed") == "\x1b[J";
    entry.moves.repeat = stringCapability("rep") == "%p1%c\x1b[%p2%{1}%-%db";
    del_curterm(cur_term);
    return entry;
}

}  // namespace poker::render

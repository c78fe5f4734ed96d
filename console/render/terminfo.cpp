#include "console/render/terminfo.h"

#include <curses.h>
#include <sys/stat.h>
#include <term.h>

#include <cstdlib>
#include <string_view>
#include <vector>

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

// The directories the terminfo library looks for an entry in, in its order:
// those a user may name (TERMINFO, ~/.terminfo, TERMINFO_DIRS), then the
// system's own.
std::vector<std::string> entryDirectories() {
    std::vector<std::string> directories;
    if (const char* named = std::getenv("TERMINFO"); named && *named)
        directories.emplace_back(named);
    if (const char* home = std::getenv("HOME"); home && *home)
        directories.push_back(std::string(home) + "/.terminfo");
    if (const char* listed = std::getenv("TERMINFO_DIRS")) {
        std::string_view rest = listed;
        for (;;) {
            const std::size_t colon = rest.find(':');
            // An empty one stands for the system's, which come last anyway.
            if (const std::string_view one = rest.substr(0, colon); !one.empty())
                directories.emplace_back(one);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    for (const char* system : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"})
        directories.emplace_back(system);
    return directories;
}

// Whether the library may be let read the entry of `term`. It reads the
// first file of that name it finds, whatever the file is: a FIFO, a socket
// or a device there would keep it waiting (or reading) for ever, so such an
// entry is taken as unknown, as a missing one is. What is not there, or is
// a directory, the library passes over, and so do we.
bool entryIsPlainFile(const std::string& term) {
    for (const std::string& directory : entryDirectories()) {
        std::string path = directory;
        path += '/';
        path += term.front();
        path += '/';
        path += term;
        struct stat found {};
        if (::stat(path.c_str(), &found) != 0 || S_ISDIR(found.st_mode)) continue;
        return S_ISREG(found.st_mode);
    }
    return true;  // nowhere: the library says so itself
}

}  // namespace

std::optional<TerminfoEntry> readTerminfo(const std::string& term) {
    if (term.empty() || !entryIsPlainFile(term)) return std::nullopt;
    int error = 0;
    // No file descriptor: the terminal itself is not looked at, let alone changed.
    if (setupterm(term.c_str(), -1, &error) != OK) return std::nullopt;
    TerminfoEntry entry;
    entry.colors = tigetnum(const_cast<char*>("colors"));
    if (entry.colors < 0) entry.colors = -1;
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
    entry.enterScreen = stringCapability("smcup");
    entry.leaveScreen = stringCapability("rmcup");
    entry.reverse = !stringCapability("rev").empty();
    del_curterm(cur_term);
    return entry;
}

}  // namespace poker::render

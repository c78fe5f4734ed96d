// Bytes on the wire for one whole scripted game: our terminal against the
// same screens drawn by ncurses, in each colour form, and whether both make
// a terminal emulator show the same screens. Run by hand (./bench.sh), never
// part of pass or fail.

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/model/cp437.h"
#include "console/render/palette.h"
#include "console/render/terminfo.h"
#include "console/sound/audio.h"
#include "console/terminal/posix_terminal.h"
#include "pty_capture.h"
#include "replay_screen.h"
#include "scripted_game.h"
#include "support/emulator.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;
using namespace poker::sound;
using namespace poker::render;
using namespace poker::terminal;

namespace {

// The terminal's sixteen colours, ANSI's red-first order for the text
// screen's blue-first one.
constexpr int kAnsiOfVga[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
// The classic palette as 24-bit colour numbers.
constexpr int kVgaRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                             0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                             0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The 256-colour table's entries that we draw the sixteen colours with.
struct Nearest256 {
    int of[16];
    Nearest256() {
        for (int c = 0; c < 16; ++c) of[c] = nearestOf256(c);
    }
};
const Nearest256 kNearest256;

struct Form {
    const char* name;
    const char* term;         // ours
    const char* colorterm;    // ours
    const char* ncursesTerm;  // ncurses needs a direct-colour entry for 24-bit colour
    const int (&ncursesColors)[16];
    ColorMode mode;  // what ours must choose
};

const Form kForms[] = {
    {"16 colours", "xterm-16color", nullptr, "xterm-16color", kAnsiOfVga, ColorMode::sixteen},
    {"256 colours", "xterm-256color", nullptr, "xterm-256color", kNearest256.of,
     ColorMode::indexed256},
    {"24-bit", "xterm-256color", "truecolor", "xterm-direct", kVgaRgb, ColorMode::trueColor},
};

// What the program makes of that terminal, read as main reads it.
Capabilities capabilitiesOf(const Form& form) {
    TerminalEnvironment environment;
    environment.term = form.term;
    if (form.colorterm) environment.colorterm = form.colorterm;
    environment.codeset = "UTF-8";
    const std::optional<TerminfoEntry> entry = readTerminfo(form.term);
    if (!entry) throw std::runtime_error(std::string("terminfo does not know ") + form.term);
    Capabilities capabilities = capabilitiesFor(environment, &*entry);
    if (capabilities.colors != form.mode)
        throw std::runtime_error(std::string("another colour form for ") + form.name);
    return capabilities;
}

// What one renderer wrote: before the first screen, for each wait, and on
// the way out.
struct Capture {
    std::string start;
    std::vector<std::string> waits;
    std::string end;

    std::size_t opening(std::size_t waitsInOpening) const {
        std::size_t n = start.size();
        for (std::size_t i = 0; i < waitsInOpening; ++i) n += waits[i].size();
        return n;
    }
    std::size_t total() const {
        std::size_t n = start.size() + end.size();
        for (const std::string& w : waits) n += w.size();
        return n;
    }
};

Capture runOurs(const Form& form, const RecordedGame& game) {
    PtyCapture pty(kRows, kColumns);
    SilentAudio audio;
    TerminalOptions options;
    options.capabilities = capabilitiesOf(form);
    Capture capture;
    PosixTerminal terminal(pty.slave(), pty.slave(), audio, options);
    capture.start = pty.take();
    // As the console does: present, then wait; the last screen is shown at
    // once, and then the program ends without waiting.
    for (const Screen& screen : game.waits) {
        terminal.present(screen);
        terminal.waitInput(0.0);
        capture.waits.push_back(pty.take());
    }
    terminal.presentNow(game.last);
    terminal.restore();
    capture.end = pty.take();
    return capture;
}

Capture runNcurses(const Form& form, const RecordedGame& game) {
    PtyCapture pty(kRows, kColumns);
    std::FILE* out = fdopen(dup(pty.slave()), "w");
    std::FILE* in = fdopen(dup(pty.slave()), "r");
    Capture capture;
    if (!replay_begin(form.ncursesTerm, out, in, form.ncursesColors))
        throw std::runtime_error(std::string("ncurses does not know ") + form.ncursesTerm);
    capture.start = pty.take();
    for (const Screen& screen : game.waits) {
        const replay_screen shown = toReplay(screen);
        replay_show(&shown);
        capture.waits.push_back(pty.take());
    }
    // An ncurses program leaving draws its last screen without a refresh.
    const replay_screen last = toReplay(game.last);
    replay_draw(&last);
    replay_end();
    capture.end = pty.take();
    std::fclose(out);
    std::fclose(in);
    return capture;
}

// libvterm reads the colour space field of ITU T.416's "38:2::r:g:b" as the
// red: drop the empty field before it reads ncurses' direct colours.
std::string forEmulator(std::string bytes) {
    for (const char* form : {"38:2::", "48:2::"}) {
        for (std::size_t at; (at = bytes.find(form)) != std::string::npos;) bytes.erase(at + 5, 1);
    }
    return bytes;
}

// What the player sees: a blank shows no foreground, except under a visible
// cursor, which terminals draw in the cell's colours.
bool looksAlike(const Emulator::Glyph& a, const Emulator::Glyph& b, bool underCursor) {
    if (a.character != b.character || a.width != b.width || a.background != b.background ||
        a.blink != b.blink)
        return false;
    return (a.character == U' ' && !underCursor) || a.foreground == b.foreground;
}

// Where the two emulators show something else, or not what the game drew.
std::string difference(const Emulator& ours, const Emulator& theirs, const Screen& screen) {
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            const Emulator::Glyph a = ours.seenAt(r, c);
            if (a.character != cp437::codePoint(screen.at(r, c).glyph))
                return "our glyph at " + std::to_string(r) + "," + std::to_string(c);
            const bool underCursor = screen.cursorVisible &&
                                     r == std::clamp(screen.cursorRow, 1, kRows) &&
                                     c == std::clamp(screen.cursorColumn, 1, kColumns);
            if (!looksAlike(a, theirs.seenAt(r, c), underCursor))
                return "the cells at " + std::to_string(r) + "," + std::to_string(c);
        }
    }
    for (const Emulator* e : {&ours, &theirs}) {
        if (e->cursorVisible() != screen.cursorVisible) return "the cursor's visibility";
        if (screen.cursorVisible &&
            (e->cursorRow() != std::clamp(screen.cursorRow, 1, kRows) ||
             e->cursorColumn() != std::clamp(screen.cursorColumn, 1, kColumns)))
            return "the cursor's place";
    }
    return "";
}

// Feeds both captures to emulators wait by wait; returns how many screens differ.
int compare(const RecordedGame& game, const Capture& ours, const Capture& theirs) {
    Emulator a(kRows, kColumns), b(kRows, kColumns);
    a.feed(ours.start);
    b.feed(forEmulator(theirs.start));
    int differing = 0;
    for (std::size_t i = 0; i < game.waits.size(); ++i) {
        a.feed(ours.waits[i]);
        b.feed(forEmulator(theirs.waits[i]));
        const std::string why = difference(a, b, game.waits[i]);
        if (!why.empty() && ++differing <= 3)
            std::printf("  screen of wait %zu differs: %s\n", i, why.c_str());
    }
    a.feed(ours.end);
    b.feed(forEmulator(theirs.end));
    if (a.altScreen() || b.altScreen() || !a.cursorVisible() || !b.cursorVisible()) {
        std::printf("  the terminal was not handed back\n");
        ++differing;
    }
    return differing;
}

double ratio(std::size_t ours, std::size_t theirs) {
    return theirs == 0 ? 0.0 : static_cast<double>(ours) / static_cast<double>(theirs);
}

}  // namespace

int main() try {
    if (!std::setlocale(LC_ALL, "C.UTF-8")) {
        std::fputs("the C.UTF-8 locale is missing\n", stderr);
        return 1;
    }
    const RecordedGame game = playScriptedGame();
    std::printf("One scripted game for one player: %zu waits, %zu distinct screens;\n",
                game.waits.size(), distinctScreens(game.waits, 0, game.waits.size()));
    std::printf("the opening: %zu waits, %zu distinct screens. 25x80 terminal.\n\n",
                game.openingWaits, distinctScreens(game.waits, 0, game.openingWaits));
    std::printf("%-11s %-30s %9s %9s %6s   %9s %9s %6s\n", "colours", "TERM (ours / ncurses)",
                "game ours", "ncurses", "ratio", "opening", "ncurses", "ratio");
    int failures = 0;
    for (const Form& form : kForms) {
        const Capture ours = runOurs(form, game);
        const Capture theirs = runNcurses(form, game);
        const std::string terms = std::string(form.term) + (form.colorterm ? "+COLORTERM" : "") +
                                  " / " + form.ncursesTerm;
        std::printf("%-11s %-30s %9zu %9zu %6.2f   %9zu %9zu %6.2f\n", form.name, terms.c_str(),
                    ours.total(), theirs.total(), ratio(ours.total(), theirs.total()),
                    ours.opening(game.openingWaits), theirs.opening(game.openingWaits),
                    ratio(ours.opening(game.openingWaits), theirs.opening(game.openingWaits)));
        std::printf("%-11s start %zu / %zu, way out %zu / %zu bytes\n", "", ours.start.size(),
                    theirs.start.size(), ours.end.size(), theirs.end.size());
        failures += compare(game, ours, theirs);
    }
    if (failures > 0) {
        std::printf("\n%d screens differ between the two: the figures do not count\n", failures);
        return 1;
    }
    std::printf("\nBoth show the same screens on the emulator, wait by wait.\n");
    return 0;
} catch (const std::exception& e) {
    std::fprintf(stderr, "screen_bytes: %s\n", e.what());
    return 1;
}

#pragma once
// What the terminal we run on can do, decided once from what the program was
// started with: TERM, COLORTERM, STY, the locale's character set, and what
// the terminfo database says of TERM. Everything here is pure; main reads the
// environment and the database, and passes them in.

#include <cstddef>
#include <optional>
#include <string>

#include "console/model/charset.h"
#include "console/render/glyph_encoding.h"

namespace poker::render {

enum class ColorMode {
    sixteen,     // SGR 30-37, 90-97 and 40-47: every terminal, its own palette
    indexed256,  // SGR 38;5 and 48;5 with the fixed entries nearest the classic palette
    trueColor,   // 24-bit SGR with the classic palette
};

// The variables that describe the terminal, each unset or its value.
struct TerminalEnvironment {
    std::optional<std::string> term;
    std::optional<std::string> colorterm;
    std::optional<std::string> sty;           // set inside GNU screen
    std::optional<std::string> xtermVersion;  // XTERM_VERSION: set by xterm itself
    std::string codeset;                      // nl_langinfo(CODESET) after setlocale
};

// The moves a terminal has beyond addressing the cursor and writing cells,
// as its terminfo entry lists them. Each saves bytes where the screen has
// runs of one colour or one glyph; without them every cell is written.
struct TerminalMoves {
    bool backgroundErase = false;  // bce: what is erased takes the current background
    bool eraseCharacters = false;  // ech: CSI n X
    bool eraseLine = false;        // el: CSI K
    bool eraseDisplay = false;     // ed: CSI J
    bool repeat = false;           // rep: CSI n b, the glyph just written n times more
};

// What xterm has, and the many terminals that follow it.
inline constexpr TerminalMoves kXtermMoves{true, true, true, true, true};

// The part of a terminfo entry we use. Add a field here for every further
// capability the terminal code comes to need.
struct TerminfoEntry {
    int colors = -1;                // "colors"; -1 when the entry has none
    bool cursorAddressing = false;  // "cup"
    LineDrawing lineDrawing;        // acsc, smacs, rmacs, enacs
    TerminalMoves moves;            // bce, ech, el, ed, rep
    std::string enterScreen;        // smcup: to the alternate screen; empty when it has none
    std::string leaveScreen;        // rmcup: back from it
    bool reverse = false;           // rev: reverse video
};

struct Capabilities {
    // A UTF-8 terminal with the given colours.
    Capabilities() = default;
    explicit Capabilities(ColorMode colorMode) : colors(colorMode) {}

    ColorMode colors = ColorMode::sixteen;
    model::Charset charset;  // what the terminal reads and what its keys send
    GlyphEncoding glyphs = GlyphEncoding::utf8();
    TerminalMoves moves;  // none unless the terminal is known to have them
    // The way to the alternate screen and back, xterm's unless terminfo
    // says otherwise; both empty for a terminal that has none.
    std::string enterScreen = "\x1b[?1049h";
    std::string leaveScreen = "\x1b[?1049l";
    // No colour codes at all, for a terminal whose entry has no colours:
    // what stands on a background of its own is drawn in reverse video where
    // the terminal has it (`reverse`), everything else in its own pen.
    bool colorless = false;
    bool reverse = false;
};

// The longest way to the alternate screen or back that we take from an
// entry: the way back is kept ready for a crash, in a buffer of its own.
inline constexpr std::size_t kLongestScreenSwitch = 32;

// `entry` is null when the terminfo database does not know TERM.
ColorMode chooseColors(const TerminalEnvironment& environment, const TerminfoEntry* entry);

// Why the game cannot run on this terminal, in a sentence for standard
// error; nothing when it can.
std::optional<std::string> refusal(const TerminalEnvironment& environment,
                                   const TerminfoEntry* entry);

// Everything at once. A TERM that terminfo does not know (common over ssh:
// xterm-kitty, tmux-256color on a host without the extra terminfo entries)
// is taken for xterm, which nearly every terminal emulates.
Capabilities capabilitiesFor(const TerminalEnvironment& environment, const TerminfoEntry* entry);

}  // namespace poker::render

#include "console/render/capabilities.h"

#include <string_view>

namespace poker::render {

namespace {

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// terminfo's count for a terminal with 24-bit colour (xterm-direct and friends).
constexpr int kDirectColors = 1 << 24;

}  // namespace

ColorMode chooseColors(const TerminalEnvironment& environment, const TerminfoEntry* entry) {
    // GNU screen before version 5 shows no 24-bit colour at all, and passes
    // on the COLORTERM of the terminal it was started in: its windows would
    // get black on white. tmux turns 24-bit colour into what its terminal
    // can show, so inside tmux COLORTERM is as good as its word.
    const bool insideScreen = environment.sty.has_value();
    const std::string colorterm = environment.colorterm.value_or("");
    if (!insideScreen && (colorterm == "truecolor" || colorterm == "24bit"))
        return ColorMode::trueColor;
    if (!insideScreen && entry && entry->colors >= kDirectColors) return ColorMode::trueColor;
    // A TERM naming 256 colours is believed even where terminfo lacks the entry.
    const std::string term = environment.term.value_or("");
    if ((entry && entry->colors >= 256) || endsWith(term, "256color")) return ColorMode::indexed256;
    // Where terminfo cannot know: xterm as Debian and most systems start it
    // says TERM=xterm, whose entry has 8 colours, yet has had 256 since its
    // patch 111 (1999), and it announces itself in XTERM_VERSION. A TERM of
    // another family means something else runs in between (screen, tmux).
    if (environment.xtermVersion && term.rfind("xterm", 0) == 0 && !insideScreen)
        return ColorMode::indexed256;
    return ColorMode::sixteen;
}

std::optional<std::string> refusal(const TerminalEnvironment& environment,
                                   const TerminfoEntry* entry) {
    const std::string term = environment.term.value_or("");
    if (term.empty())
        return "poker: la variabile TERM non e' impostata: non so che terminale sia, e il "
               "gioco deve poter spostare il cursore";
    if (term == "dumb")
        return "poker: il terminale \"dumb\" non sa spostare il cursore, e il gioco ne ha "
               "bisogno";
    if (entry && !entry->cursorAddressing)
        return "poker: il terminale \"" + term +
               "\" non sa spostare il cursore (il terminfo non ha cup), e il gioco ne ha "
               "bisogno";
    return std::nullopt;
}

Capabilities capabilitiesFor(const TerminalEnvironment& environment, const TerminfoEntry* entry) {
    Capabilities capabilities;
    capabilities.colors = chooseColors(environment, entry);
    capabilities.charset = model::charsetNamed(environment.codeset);
    capabilities.glyphs = GlyphEncoding::forCharset(
        capabilities.charset, entry ? entry->lineDrawing : xtermLineDrawing());
    capabilities.moves = entry ? entry->moves : kXtermMoves;
    if (entry) {
        // Both ways or neither: a screen entered must be left.
        const bool fits = entry->enterScreen.size() <= kLongestScreenSwitch &&
                          entry->leaveScreen.size() <= kLongestScreenSwitch;
        const bool both = !entry->enterScreen.empty() && !entry->leaveScreen.empty();
        capabilities.enterScreen = fits && both ? entry->enterScreen : "";
        capabilities.leaveScreen = fits && both ? entry->leaveScreen : "";
        // An entry without colours is believed, unless something else says
        // the terminal has them: a COLORTERM of any kind, a TERM that names
        // 256 colours, xterm's own word (chooseColours went past sixteen).
        capabilities.colorless = entry->colors < 8 && capabilities.colors == ColorMode::sixteen &&
                                 environment.colorterm.value_or("").empty();
        capabilities.reverse = entry->reverse;
    }
    return capabilities;
}

}  // namespace poker::render

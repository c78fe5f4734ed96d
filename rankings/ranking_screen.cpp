#include "rankings/ranking_screen.h"

#include <string>
#include <string_view>

#include "console/keys/key_names.h"
#include "console/model/screen.h"
#include "console/program_exit.h"
#include "game/colors.h"
#include "game/glyphs.h"
#include "rankings/ranking_file.h"

namespace poker {

using console::Color;

namespace {

// A line of the frame: the left glyph, 16 of the filler, the middle glyph,
// 11 of the filler, the right glyph: 30 columns from column 25.
std::string frameLine(char left, char filler, char middle, char right) {
    std::string line(1, left);
    line += std::string(16, filler);
    line += middle;
    line += std::string(11, filler);
    line += right;
    return line;
}

constexpr int kFrameColumn = 25;

constexpr Pen kPaperPen{Color::lightGreen, Color::black};
constexpr Pen kTitlePen{Color::yellow, Color::black};
// The frame, its headings and the ranks beside it.
constexpr Pen kFramePen{Color::lightRed, Color::black};
constexpr Pen kEntryPen{kEntryColor, Color::black};
constexpr Pen kNewEntryPen{kNewEntryColor, Color::black};
constexpr Pen kEnterPromptPen{Color::green, Color::black};
// Why the table could not be saved, in the Enter prompt's row.
constexpr Pen kFailurePen{Color::lightRed, Color::black};
// Why totals stayed out: a note, quieter than the table, right of the Enter
// prompt (columns 33-45, its last a blank) and short of the last column,
// whose bottom cell scrolls some terminals.
constexpr Pen kWhyOutPen{Color::white, Color::black};
constexpr int kWhyOutColumn = 46;
// What the screen is cleared in once the players have seen it.
constexpr Pen kClearedPen{Color::white, Color::black};

// Why totals of the game just played stayed out of the ranking file, in at
// most 34 characters; empty when they all went in.
std::string whyOutOfRanking(const GameState& state) {
    // With hints, every total stays out, the program's players' as well.
    if (state.options.hints) return "Suggerimenti: fuori classifica";
    int computers = 0;
    for (int p = 1; p <= state.playerCount; ++p)
        if (!entersRanking(state, p)) ++computers;
    if (computers == 0) return {};
    return computers == 1 ? "Il COMPUTER non va in classifica"
                          : "I COMPUTER non vanno in classifica";
}

// Steps 1 to 6 of the screen: the title, the frame and the ten entries.
void drawRanking(const GameState& state, console::Console& console) {
    console.setCursorVisible(false);
    setPen(console, kPaperPen);
    console.clearScreen();

    console.locate(1, kFrameColumn);
    setPen(console, kTitlePen);
    console.print(" C  L  A  S  S  I  F  I  C  A ");

    setPen(console, kFramePen);
    console.locate(2, kFrameColumn);
    console.print(frameLine(glyph::topLeft, glyph::horizontal, glyph::teeDown, glyph::topRight));
    console.locate(3, kFrameColumn);
    console.print("\xB3 NOME GIOCATORE \xB3 PUNTEGGIO \xB3");
    for (int k = 1; k <= kRanks; ++k) {
        console.locate(2 * k + 3, 23);
        console.printUsing("##", static_cast<float>(k));
        console.locate(2 * k + 2, kFrameColumn);
        console.print(frameLine(glyph::teeRight, glyph::horizontal, glyph::cross, glyph::teeLeft));
        console.locate(2 * k + 3, kFrameColumn);
        console.print(frameLine(glyph::vertical, ' ', glyph::vertical, glyph::vertical));
    }
    console.locate(24, kFrameColumn);
    console.print(
        frameLine(glyph::bottomLeft, glyph::horizontal, glyph::teeUp, glyph::bottomRight));

    for (int k = 1; k <= kRanks; ++k) {
        const RankingEntry& entry = state.ranking[k];
        setPen(console, entry.marker.empty() ? kEntryPen : kNewEntryPen);
        console.locate(2 * k + 3, 29);
        console.print(entry.entryName);
        console.locate(2 * k + 3, 47);
        console.print(entry.scoreText);
    }
}

// The bottom row, where the screen asks for Enter: once the wait for it is
// over, whichever way, it is blanked, so that the line of the message the
// program may end with goes there and the table stays whole above it.
class BottomRowPrompt {
  public:
    explicit BottomRowPrompt(console::Console& console) : console_(console) {}
    ~BottomRowPrompt() {
        console_.locate(25, 1);
        setPen(console_, kClearedPen);
        console_.spaces(model::kColumns);
    }
    BottomRowPrompt(const BottomRowPrompt&) = delete;
    BottomRowPrompt& operator=(const BottomRowPrompt&) = delete;

  private:
    console::Console& console_;
};

// A save that failed ends the program, but only once the players have seen
// their table and why it could not be kept: the failure stands on the
// bottom row with the Enter key's picture, whole where it fits there, and
// Enter or End goes on to the end; the other keys are passed over.
void awaitTheEnd(const console::ProgramExit& failure, const RankingFile& file,
                 console::Console& console) {
    std::string said = failure.message + failure.detail;
    if (said.size() + std::string_view(kEnterPrompt).size() > model::kColumns)
        said = failure.message + ": " + file.name;
    const BottomRowPrompt prompt(console);
    console.locate(25, 1);
    setPen(console, kFailurePen);
    console.print(said);
    setPen(console, kEnterPromptPen);
    console.print(kEnterPrompt);
    setPen(console, kClearedPen);
    for (std::string key; key != keys::enter && key != keys::end;) key = console.readKey();
}

}  // namespace

void showRankingScreen(GameState& state, RankingFile& file, console::Console& console,
                       bool afterGame) {
    // The table as this run knows it is drawn before the save, so that the
    // players see their ranking whatever the save meets: while another
    // program holds the file, the save's wait shows it, and a save that
    // fails shows why under it before the program ends. The save reads the
    // file again under its lock; when another run has saved meanwhile, the
    // table it writes is not the one on the screen, and the screen follows
    // it before the write.
    drawRanking(state, console);
    try {
        saveRanking(state, file, console, [&] { drawRanking(state, console); });
    } catch (const console::ProgramExit& exit) {
        if (exit.kind == console::ProgramExit::Kind::fatal) awaitTheEnd(exit, file, console);
        throw;
    }

    {
        const BottomRowPrompt prompt(console);
        console.locate(25, 33);
        setPen(console, kEnterPromptPen);
        console.print(kEnterPrompt);
        if (const std::string why = afterGame ? whyOutOfRanking(state) : ""; !why.empty()) {
            console.locate(25, kWhyOutColumn);
            setPen(console, kWhyOutPen);
            console.print(why);
        }
        setPen(console, kClearedPen);
        console.waitForEnter();
    }
    console.clearScreen();
}

}  // namespace poker

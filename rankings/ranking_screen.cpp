#include "rankings/ranking_screen.h"

#include <string>

#include "game/glyphs.h"
#include "rankings/ranking_file.h"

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

}  // namespace

void showRankingScreen(GameState& state, Console& console) {
    // Saved before it is drawn: the save may find that another run has
    // changed the table meanwhile, and the table shown is the one on disk.
    // So everything on the screen is on the disk by the wait for Enter below,
    // and players who switch the computer off at the prompt keep what they see.
    saveRanking(state, console);

    console.setCursorVisible(false);
    console.setColor(10, 0);
    console.clearScreen();

    console.locate(1, kFrameColumn);
    console.setColor(14);
    console.print(" C  L  A  S  S  I  F  I  C  A ");

    console.setColor(12);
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
        console.setColor(entry.marker.empty() ? kEntryColour : kNewEntryColour);
        console.locate(2 * k + 3, 29);
        console.print(entry.entryName);
        console.locate(2 * k + 3, 47);
        console.print(entry.scoreText);
    }

    console.locate(25, 33);
    console.setColor(2);
    console.print(kEnterPrompt);
    console.setColor(7);
    console.waitForEnter();
    console.clearScreen();
}

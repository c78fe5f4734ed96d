/*
 * Drives the game through its screens by sending keys and recognising fixed texts at fixed cells
 * of the emulator. The screen checks tell when a value may be read: showsEndOfGame() comes before
 * finalTotal(), and showsRanking() before shownRecord().
 */
#include "support/game_on_pty.h"

#include <algorithm>
#include <thread>

namespace poker {

std::string asciiText(const Emulator& e, int row, int column, int length) {
    std::string out;
    for (char32_t c : e.text(row, column, length)) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

bool skipOpenings(const std::vector<PtyRun*>& runs) {
    const auto asks = [](const Emulator& e) {
        return e.anyRowContains(U"SCHIAPPE (1) o CAMPIONI (2) ?");
    };
    // A run that never started cannot show the question, so waiting out the patience would be
    // useless.
    if (std::any_of(runs.begin(), runs.end(), [](PtyRun* run) { return !run->started(); }))
        return false;
    std::vector<PtyRun*> waiting = runs;
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!waiting.empty() && std::chrono::steady_clock::now() < deadline) {
        for (PtyRun* run : waiting) run->type("\x1b[A");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // Runs that already ask drop out and get no more arrows; the others get another on the
        // next round.
        std::erase_if(waiting, [&](PtyRun* run) {
            return run->waitUntil(asks, std::chrono::milliseconds(0));
        });
    }
    return waiting.empty();
}

bool showsStartScreen(const Emulator& e) {
    return e.anyRowContains(U"Vuoi vedere la classifica dei migliori punteggi?");
}

std::string oneGameKeys(char ranking, const std::string& name) {
    std::string keys{ranking, '\r'};
    keys += 'x';    // any key but 1 and End starts a game
    keys += "1\r";  // one player
    keys += name;
    keys += '\r';
    for (int category = 1; category <= 13; ++category) {
        keys += '\r';  // the first throw is kept
        keys += std::to_string(category);
        keys += '\r';
    }
    return keys;
}

bool showsEndOfGame(const Emulator& e) {
    // The total must be there as well as the prompt, since stoi in finalTotal() throws on blanks.
    return e.text(24, 33, 9) == U" PREMERE " && e.text(20, 16, 3) != U"   ";
}

int finalTotal(const Emulator& e) {
    return std::stoi(asciiText(e, 20, 16, 3));
}

bool showsRanking(const Emulator& e) {
    return e.text(1, 25, 30) == U" C  L  A  S  S  I  F  I  C  A " &&
           e.text(25, 33, 9) == U" PREMERE ";
}

std::string shownRecord(const Emulator& e, int rank) {
    // Entries stand two rows apart: rank 1 on row 5, rank 2 on row 7.
    return asciiText(e, 2 * rank + 3, 29, 10) + asciiText(e, 2 * rank + 3, 47, 3);
}

}  // namespace poker

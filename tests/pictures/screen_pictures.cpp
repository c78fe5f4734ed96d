// Draws the README's pictures of the game. The real program plays on the
// scripted console with fixed keys and dice; every frame it presents is
// turned into terminal bytes by the renderer, as on a player's terminal, and
// read by a terminal emulator, whose cells become the pictures.
//
// Usage: screen_pictures DIRECTORY           writes the pictures there
//        screen_pictures --check DIRECTORY   fails when those there differ

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/keys/key_names.h"
#include "console/model/cp437.h"
#include "console/render/renderer.h"
#include "support/emulator.h"
#include "support/program_driver.h"
#include "svg_picture.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;
using namespace poker::render;

namespace {

struct Picture {
    std::string file;
    std::string svg;
};

// One turn as the player plays it: the first throw, each throw again (the
// dice named, the faces they show), and the category scored.
struct Turn {
    std::vector<int> faces;
    std::vector<std::pair<std::string, std::vector<int>>> again;
    int category;
};

// NINA and OSCAR, thirteen rounds, OSCAR's YATZEE decides it: 301 to 336.
const std::vector<Turn> kGame = {
    {{6, 6, 3, 2, 6}, {{"34", {6, 5}}}, 6},
    {{2, 3, 4, 1, 6}, {{"5", {5}}}, 11},
    {{5, 5, 2, 5, 1}, {{"35", {5, 4}}}, 8},
    {{3, 3, 1, 3, 6}, {{"35", {3, 2}}}, 3},
    {{1, 4, 4, 2, 4}, {{"14", {4, 6}}, {"4", {3}}}, 4},
    {{2, 2, 5, 5, 5}, {}, 9},
    {{3, 4, 5, 6, 6}, {}, 10},
    {{6, 1, 6, 4, 6}, {{"24", {6, 2}}}, 6},
    {{2, 2, 6, 3, 2}, {{"34", {2, 5}}}, 2},
    {{4, 4, 1, 5, 4}, {{"3", {4}}}, 4},
    {{3, 3, 5, 3, 1}, {{"35", {3, 6}}}, 3},
    {{5, 6, 5, 2, 5}, {{"24", {5, 1}}, {"4", {5}}}, 13},
    {{1, 1, 4, 2, 1}, {{"34", {1, 6}}}, 1},
    {{5, 5, 3, 6, 2}, {{"35", {5, 1}}}, 5},  // the score sheet's picture: its first throw
    {{6, 5, 4, 6, 5}, {{"3", {6}}}, 9},
    {{1, 1, 2, 3, 1}, {{"34", {1, 5}}}, 1},
    {{5, 5, 2, 3, 5}, {{"34", {5, 1}}}, 5},
    {{2, 3, 4, 5, 5}, {}, 10},
    {{6, 4, 6, 1, 6}, {{"24", {3, 5}}}, 7},
    {{2, 2, 4, 6, 2}, {{"34", {2, 1}}}, 2},
    {{1, 2, 3, 4, 2}, {{"5", {5}}}, 11},
    {{6, 6, 4, 6, 3}, {{"35", {6, 2}}}, 8},
    {{6, 5, 6, 4, 5}, {}, 12},
    {{3, 4, 3, 6, 3}, {{"24", {5, 2}}}, 7},
    {{2, 4, 1, 6, 3}, {{"12345", {3, 3, 1, 3, 6}}, {"35", {4, 2}}}, 13},
    {{6, 5, 4, 6, 5}, {}, 12},
};
constexpr std::size_t kSheetPictureTurn = 13;

// The experts' table the two play against: invented players of earlier evenings.
std::string olderTable() {
    const std::pair<const char*, int> entries[] = {
        {"TERESA", 312}, {"GUIDO", 298},  {"AGATA", 281}, {"BRUNO", 266}, {"ILARIA", 254},
        {"PIETRO", 241}, {"SILVIA", 229}, {"RENZO", 214}, {"OLGA", 203},  {"DARIO", 191},
    };
    std::string bytes;
    for (const auto& [name, score] : entries) {
        std::string record = name;
        record.resize(10, ' ');
        const std::string digits = std::to_string(score);
        record += std::string(3 - digits.size(), ' ') + digits;
        bytes += record;
    }
    return bytes;
}

// When the game no longer goes as scripted, says where, with the screen.
void expect(bool holds, const char* what, const Screen& screen) {
    if (holds) return;
    std::string message = "the scripted game went astray: ";
    message += what;
    message += "; the screen was:\n";
    for (int row = 1; row <= kRows; ++row) message += cp437::toUtf8(screen.row(row)) + "\n";
    throw std::runtime_error(message);
}

std::vector<Picture> playAndPicture() {
    ProgramDriver driver;
    std::ofstream(driver.rankingPath("CHAMPION.YAT"), std::ios::binary) << olderTable();
    // The review after the game; nothing before it is drawn otherwise.
    driver.state().options.review = true;

    // A terminal of exactly the game's size, handed each frame as the real
    // terminal is: everything at first, then only what changed.
    Emulator emulator(kRows, kColumns);
    emulator.feed("\x1b[?7l");  // as the terminal code sets it
    Capabilities terminal(ColorMode::trueColor);
    terminal.moves = kXtermMoves;
    Renderer renderer(terminal);
    renderer.setWindow(kRows, kColumns);
    driver.backend().onPresent = [&](const Screen& screen) {
        emulator.feed(renderer.frame(screen));
    };
    std::vector<Picture> pictures;
    const auto picture = [&](const char* file, const char* title) {
        pictures.push_back({file, svgPicture(emulator, title)});
    };

    driver.start();
    expect(emulator.rowContains(17, U"premere un tasto"), "no opening", driver.screen());
    picture("opening.svg", "Gioco del Poker: the opening");

    driver.press(keys::up);  // leaves the opening and types nothing
    driver.type("2\r");
    expect(emulator.rowContains(12, U"Vuoi vedere la classifica"), "no start screen",
           driver.screen());
    picture("start.svg", "Gioco del Poker: the start screen");

    driver.type("\r");  // any key but 1 and End starts a game
    driver.type("2\rNINA\rOSCAR\r");
    for (std::size_t turn = 0; turn < kGame.size(); ++turn) {
        const Turn& t = kGame[turn];
        driver.nextDice(t.faces);
        driver.type("\r");  // the proposed player throws
        if (turn == kSheetPictureTurn)
            picture("sheet.svg", "Gioco del Poker: the score sheet in the middle of a game");
        for (const auto& [dice, faces] : t.again) {
            driver.nextDice(faces);
            driver.type(dice + "\r");
        }
        if (t.again.size() < 2) driver.type("\r");  // keeps the dice
        driver.type(std::to_string(t.category) + "\r");
    }
    expect(emulator.rowContains(20, U"336"), "no final totals", driver.screen());
    picture("end.svg", "Gioco del Poker: the end of a game, the winner's total blinking");

    driver.type("\r");
    expect(emulator.rowContains(1, U"A N A L I S I"), "no review", driver.screen());
    picture("review.svg", "Gioco del Poker: the review of the game, luck and skill");
    driver.type("\r");
    expect(emulator.rowContains(3, U"Le scelte"), "no costliest decisions", driver.screen());
    picture("review-decisions.svg", "Gioco del Poker: the review's costliest decisions");

    driver.type("\r");
    expect(emulator.rowContains(5, U"OSCAR") && emulator.rowContains(9, U"NINA"),
           "the two did not enter the ranking", driver.screen());
    picture("ranking.svg", "Gioco del Poker: the ranking with the evening's new entries");

    driver.type("\r");
    driver.press(keys::end);
    expect(driver.finished() && driver.exit() && driver.exit()->status == 0, "no orderly end",
           driver.screen());
    return pictures;
}

std::optional<std::string> fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int lineOfFirstDifference(const std::string& a, const std::string& b) {
    int line = 1;
    for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i) line += a[i] == '\n';
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fputs("Usage: screen_pictures [--check] DIRECTORY\n", stderr);
        return 2;
    }
    const std::string directory = argv[argc - 1];
    try {
        int differing = 0;
        for (const Picture& p : playAndPicture()) {
            const std::string path = directory + "/" + p.file;
            if (!check) {
                std::ofstream(path, std::ios::binary) << p.svg;
                continue;
            }
            const auto there = fileText(path);
            if (there == p.svg) continue;
            ++differing;
            if (!there)
                std::fprintf(stderr, "%s is missing\n", path.c_str());
            else
                std::fprintf(stderr, "%s differs from what the program draws now, from line %d\n",
                             path.c_str(), lineOfFirstDifference(*there, p.svg));
        }
        if (differing > 0)
            std::fputs("Run scripts/pictures.sh to draw them again, and look at the diff.\n",
                       stderr);
        return differing > 0 ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "screen_pictures: %s\n", e.what());
        return 1;
    }
}

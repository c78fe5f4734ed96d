#include "scripted_game.h"

#include <stdexcept>

#include "support/program_driver.h"

namespace poker {

namespace {

struct Throw {
    std::string dice;        // the dice thrown again, as typed; empty for the first throw
    std::vector<int> faces;  // what they show
};

struct Turn {
    std::vector<Throw> throws;  // the first throw, then up to two more
    int category;
};

// Thirteen turns in a row, some kept at once, some thrown again once or twice.
const std::vector<Turn> kTurns = {
    {{{"", {1, 1, 3, 4, 1}}}, 1},
    {{{"", {2, 5, 2, 6, 2}}, {"24", {2, 3}}}, 2},
    {{{"", {3, 1, 3, 6, 4}}, {"245", {3, 5, 2}}, {"35", {3, 3}}}, 3},
    {{{"", {4, 4, 1, 4, 5}}}, 4},
    {{{"", {5, 2, 5, 5, 1}}, {"25", {5, 6}}}, 5},
    {{{"", {6, 6, 2, 3, 6}}, {"34", {6, 1}}, {"4", {4}}}, 6},
    {{{"", {2, 2, 2, 5, 1}}}, 7},
    {{{"", {4, 4, 4, 4, 2}}, {"5", {3}}}, 8},
    {{{"", {3, 3, 5, 5, 5}}}, 9},
    {{{"", {1, 2, 3, 5, 5}}, {"5", {4}}}, 10},
    {{{"", {6, 2, 3, 4, 5}}}, 11},
    {{{"", {6, 6, 1, 2, 5}}, {"345", {6, 6, 6}}, {"12", {6, 6}}}, 13},
    {{{"", {4, 4, 1, 1, 3}}, {"5", {1}}}, 12},
};

}  // namespace

std::size_t distinctScreens(const std::vector<model::Screen>& waits, std::size_t from,
                            std::size_t to) {
    std::size_t count = 0;
    for (std::size_t i = from; i < to; ++i) count += i == 0 || !(waits[i] == waits[i - 1]);
    return count;
}

RecordedGame playScriptedGame() {
    RecordedGame game;
    ProgramDriver driver;
    driver.backend().onWait = [&game](const model::Screen& shown) { game.waits.push_back(shown); };
    for (const Turn& turn : kTurns)
        for (const Throw& t : turn.throws) driver.nextDice(t.faces);

    driver.start();  // the opening, up to its prompt
    game.openingWaits = game.waits.size();

    std::string keys = "2\r";  // the key leaving the opening starts the credits' answer
    keys += "x";               // any key but 1 and End starts a game
    keys += "1\rANNA\r";
    for (const Turn& turn : kTurns) {
        for (std::size_t i = 1; i < turn.throws.size(); ++i) keys += turn.throws[i].dice + "\r";
        if (turn.throws.size() < 3) keys += "\r";  // keeps the throw
        keys += std::to_string(turn.category) + "\r";
    }
    keys += "\r";  // leaves the finished sheet
    keys += "\r";  // leaves the ranking
    game.keysAfterOpening = keys;
    driver.type(keys);
    driver.press(keys::end);
    if (!driver.finished() || !driver.exit() || driver.exit()->status != 0)
        throw std::runtime_error("the scripted game did not end by End");
    game.last = driver.backend().shown();
    return game;
}

}  // namespace poker

#pragma once
// What the tests of a game share: a game begun from the start screen, and
// turns typed the way a player types them.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/field_editor.h"
#include "game/start_screen.h"
#include "game/tables.h"
#include "play/score_sheet.h"
#include "support/game_state_driver.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;

// The shade of a field's empty places, as the screen shows it.
inline const std::string kFill(1, static_cast<char>(kFiller));

// A piece of a game played as the program plays it: from the real start
// screen, left with a key that starts a game, with the score format the
// credits' choice of ranking sets.
class GameDriver : public GameStateDriver {
  public:
    explicit GameDriver(Program piece)
        : GameStateDriver([piece = std::move(piece)](GameState& state, Console& console) {
              if (startScreen(state, console) != StartChoice::game)
                  throw std::logic_error("the start screen did not start a game");
              piece(state, console);
          }) {
        typeAfter(0, "2");
    }
};

// The faces of the first throw and the category it is scored in.
struct ScriptedTurn {
    std::vector<int> dice;
    int category;
};

// Dice come off the injected values in the order they are thrown, so a whole
// game's throws can be queued before it starts.
inline void queueDice(GameStateDriver& driver, const std::vector<ScriptedTurn>& turnsInPlayOrder) {
    for (const ScriptedTurn& turn : turnsInPlayOrder) driver.nextDice(turn.dice);
}

// Answers the player question (nothing to answer with one player), keeps the
// first throw and names the category.
inline void playScriptedTurn(GameStateDriver& driver, const ScriptedTurn& turn,
                             const std::string& playerAnswer = "") {
    std::string typed = playerAnswer;
    typed += "\r";
    typed += std::to_string(turn.category);
    typed += "\r";
    driver.type(typed);
}

inline void enterPlayerNames(GameStateDriver& driver, const std::vector<std::string>& names) {
    std::string typed = std::to_string(names.size());
    typed += "\r";
    for (const std::string& name : names) {
        typed += name;
        typed += "\r";
    }
    driver.type(typed);
}

// Die k (1-5) shows `face` as a picture at rows 23-25.
inline void expectDie(const GameStateDriver& driver, int k, int face) {
    for (int line = 1; line <= 3; ++line)
        EXPECT_EQ(driver.text(kDiePictureRow + line - 1, dieColumn(k), 5), faceRows[face][line])
            << "die " << k << ", picture row " << line;
}

// The background as shown: of the bright colours, their dark half.
inline void expectColors(const GameStateDriver& driver, int row, int column, int length,
                         console::Color foreground, console::Color background, bool blink) {
    for (int col = column; col < column + length; ++col) {
        const Attribute a = driver.cell(row, col).attribute;
        EXPECT_EQ(a.foreground(), static_cast<int>(foreground)) << "at " << row << "," << col;
        EXPECT_EQ(a.background(), static_cast<int>(background)) << "at " << row << "," << col;
        EXPECT_EQ(a.blink(), blink) << "at " << row << "," << col;
    }
}

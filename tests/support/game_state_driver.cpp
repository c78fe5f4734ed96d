#include "support/game_state_driver.h"

#include <deque>

namespace poker {

GameStateDriver::GameStateDriver(Program program)
    : ConsoleDriver([this, program = std::move(program)](console::Console& console) {
          program(state_, console);
      }) {}

GameStateDriver::~GameStateDriver() {
    stop();
}

void GameStateDriver::nextDice(const std::vector<int>& faces) {
    std::deque<float> values;
    // floor(7 r) = face for r in the middle of the face's seventh.
    for (int face : faces) values.push_back((static_cast<float>(face) + 0.5f) / 7.0f);
    backend().injectRandom(values);
}

}  // namespace poker

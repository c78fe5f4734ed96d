#pragma once
// Plays the whole program, as main runs it, on the scripted backend.

#include "program/flow.h"
#include "support/game_state_driver.h"

namespace poker {

class ProgramDriver : public GameStateDriver {
  public:
    ProgramDriver()
        : GameStateDriver([this](GameState& state, console::Console& console) {
              recordExit(runProgram(state, console));
          }) {}
};

}  // namespace poker

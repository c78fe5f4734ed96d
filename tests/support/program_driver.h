#pragma once
// Plays the whole program, as main runs it, on the scripted backend.

#include "program/flow.h"
#include "support/driver.h"

namespace poker {

class ProgramDriver : public Driver {
  public:
    ProgramDriver()
        : Driver([this](GameState& state, console::Console& console) {
              recordExit(runProgram(state, console));
          }) {}
};

}  // namespace poker

#pragma once
// Plays the whole program, as main runs it, on the scripted backend.

#include "program/flow.h"
#include "support/driver.h"

class ProgramDriver : public Driver {
  public:
    ProgramDriver()
        : Driver([this](GameState& state, Console& console) {
              recordExit(runProgram(state, console));
          }) {}
};

#pragma once
// Plays the whole program, as main runs it, on the scripted backend.

#include "program/flow.h"
#include "rankings/ranking_file.h"
#include "support/game_state_driver.h"

namespace poker {

class ProgramDriver : public GameStateDriver {
  public:
    ProgramDriver()
        : GameStateDriver([this](GameState& state, console::Console& console) {
              recordExit(runProgram(state, rankingFile_, console));
          }) {
        rankingFile_.directory = directory();
    }
    // The program's thread ends before the file it holds goes.
    ~ProgramDriver() override { stop(); }
    ProgramDriver(const ProgramDriver&) = delete;
    ProgramDriver& operator=(const ProgramDriver&) = delete;

    // The ranking file the program chose in the test's directory.
    const RankingFile& rankingFile() const { return rankingFile_; }

  private:
    RankingFile rankingFile_;
};

}  // namespace poker

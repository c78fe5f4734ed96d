#pragma once
// Plays a piece of the game on the scripted backend: the console driver with
// the game's state, a ranking directory of the test's own and known dice.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/state.h"
#include "support/console_driver.h"
#include "support/temporary_directory.h"

namespace poker {

class GameStateDriver : public ConsoleDriver {
  public:
    using Program = std::function<void(GameState&, console::Console&)>;

    // The piece of the game under test; the whole program is ProgramDriver.
    explicit GameStateDriver(Program program);
    ~GameStateDriver() override;

    // The faces the next dice throws show, in order (die values 1-6).
    void nextDice(const std::vector<int>& faces);

    GameState& state() { return state_; }
    // The directory of this test's ranking files.
    const std::filesystem::path& directory() const { return directory_.path(); }
    std::filesystem::path rankingPath(const std::string& name) const { return directory_ / name; }

  private:
    TemporaryDirectory directory_;
    GameState state_;
};

}  // namespace poker

#include "game/flow.h"

// Placeholder until the screens between games exist.
ProgramExit runProgram(GameState&, Console& console) {
    try {
        console.waitForKeyPress();
        return {};
    } catch (const ProgramExit& exit) {
        return exit;
    }
}

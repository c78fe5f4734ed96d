/*
 * Builds a console and a fresh game state over the backend, runs the game, and turns any exception
 * that escapes into a returned exit.
 */
#include "program/play_program.h"

#include <exception>

#include "console/console.h"
#include "game/state.h"
#include "program/flow.h"

namespace poker {

console::ProgramExit playProgram(console::Backend& backend,
                                 const std::filesystem::path& rankingDirectory,
                                 const PlayOptions& options) {
    try {
        // Console and state live inside the try, so both are already destroyed when a handler
        // below runs.
        console::Console console(backend);
        GameState state;
        state.rankingDirectory = rankingDirectory;
        state.options = options;
        return runProgram(state, console);
    } catch (const console::ProgramExit& e) {
        return e;
    } catch (const std::exception& e) {
        return internalError(e.what());
    } catch (...) {
        return internalError("unknown exception");
    }
}

}  // namespace poker

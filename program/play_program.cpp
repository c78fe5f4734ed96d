/*
 * Builds the console, game state and ranking file for one run, hands them to runProgram, and turns
 * anything thrown into a returned ProgramExit.
 */
#include "program/play_program.h"

#include <exception>

#include "console/console.h"
#include "game/state.h"
#include "program/flow.h"
#include "rankings/ranking_file.h"

namespace poker {

console::ProgramExit playProgram(console::Backend& backend,
                                 const std::filesystem::path& rankingDirectory,
                                 const PlayOptions& options) {
    try {
        // Living inside the try, these locals are destroyed before a handler runs, and a throw
        // while building them is caught too.
        console::Console console(backend);
        GameState state;
        state.options = options;
        RankingFile rankingFile{.directory = rankingDirectory};
        return runProgram(state, rankingFile, console);
    } catch (const console::ProgramExit& e) {
        return e;
    } catch (const std::exception& e) {
        return internalError(e.what());
    } catch (...) {
        return internalError("unknown exception");
    }
}

}  // namespace poker

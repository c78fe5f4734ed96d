#pragma once
// The whole program on a backend, as every front end runs it: the terminal's
// main and the page's.

#include <filesystem>

#include "console/backend.h"
#include "console/program_exit.h"
#include "game/state.h"

namespace poker {

// Runs the program with its ranking files in `rankingDirectory` and returns
// how it ended; every way out, an internal error included, comes back here.
console::ProgramExit playProgram(console::Backend& backend,
                                 const std::filesystem::path& rankingDirectory,
                                 const PlayOptions& options = {});

}  // namespace poker

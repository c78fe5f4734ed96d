#pragma once
// The orderly end, reached with End on the start screen or in any field. It
// unwinds to the program's one way out, which closes the ranking file, clears
// the screen and restores the terminal, so no caller can forget a step.

#include "console/program_exit.h"

namespace poker {

[[noreturn]] inline void endProgram() {
    throw console::ProgramExit{console::ProgramExit::Kind::orderly, 0, "", 0};
}

}  // namespace poker

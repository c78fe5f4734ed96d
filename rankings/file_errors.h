#pragma once
// What the players are told when the ranking file fails: one message for
// each way it can fail, the system's reason after it.

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/program_exit.h"

namespace poker {

// Ends the program with the message for `error` (an errno); after it, once
// the terminal is handed back, the system's reason, or `reason` where the
// system gave none.
[[noreturn]] void failOnRankingFile(console::Console& console, int error,
                                    std::string_view reason = {});

// What a failure of the file adds to its message: the file's name and the
// reason, as ": SCHIAPPE.YAT (Permission denied)".
void nameTheFile(console::ProgramExit& exit, const std::string& fileName);

}  // namespace poker

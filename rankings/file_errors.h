#pragma once
// What the players are told when the ranking file fails: one message for
// each way it can fail, the reason after it in words of their own.

#include <string>
#include <string_view>

#include "console/console.h"
#include "console/program_exit.h"

namespace poker {

// Ends the program with the message for `error` (an errno); after it, once
// the terminal is handed back, reasonFor(error), or `reason` where given.
[[noreturn]] void failOnRankingFile(console::Console& console, int error,
                                    std::string_view reason = {});

// The reason for `error` as the players read it after the message: Italian
// words of our own for the errors a ranking file meets, the system's text
// for the rest. Code page 437, as every text of the game.
std::string reasonFor(int error);

// The reasons the system has no error for: what stands in the file's place.
inline constexpr std::string_view kReadOnly = "sola lettura";
inline constexpr std::string_view kADirectory = "\x8A una cartella";
inline constexpr std::string_view kAFifo = "\x8A una FIFO";
inline constexpr std::string_view kASocket = "\x8A un socket";
inline constexpr std::string_view kNotAFile = "non \x8A un file";
inline constexpr std::string_view kOthersDevice = "dispositivo dietro un collegamento altrui";
inline constexpr std::string_view kOthersLink = "collegamento di chi non pu\x95 scrivere il file";
inline constexpr std::string_view kSecondName = "secondo nome in una cartella altrui";

// What a failure of the file adds to its message: the file's name and the
// reason, as ": SCHIAPPE.YAT (permesso negato)".
void nameTheFile(console::ProgramExit& exit, const std::string& fileName);

}  // namespace poker

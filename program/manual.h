#pragma once
// Where the manual is for the program that runs: the help names it in a form
// that works from there, installed or not.

#include <filesystem>
#include <string>

namespace poker {

// The line of help that says how to read the manual of the program at
// `program`: `man poker` where the system's manual holds it, `man -l` and the
// page's path where it lies beside a program the system does not know of (a
// build tree, a package unpacked into a directory of its own).
std::string manualHint(const std::filesystem::path& program);

}  // namespace poker

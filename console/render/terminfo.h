#pragma once
// Reads what the terminfo database says of a terminal type, through the
// terminfo library every Debian system has (libtinfo). Only this file's
// source sees that library's header, whose capability macros would clash
// with ordinary names.

#include <optional>
#include <string>

#include "console/render/capabilities.h"

namespace poker::render {

// The entry for `term`, or nothing when the database does not know it.
std::optional<TerminfoEntry> readTerminfo(const std::string& term);

}  // namespace poker::render

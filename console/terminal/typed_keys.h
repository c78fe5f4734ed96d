#pragma once
// The key decoder's keys into the console's Input, each with the moment it
// was typed where that is not the moment it comes out: the lone Esc that the
// decoder gives up waiting on.

#include <cstdint>
#include <string_view>

#include "console/backend.h"
#include "console/keys/keys.h"

namespace poker::terminal {

// Gives up on what `decoder` holds once its wait is over at `nowMs`; the key
// that makes joins `input`, typed when its first byte came.
void addGivenUpKeys(keys::KeyDecoder& decoder, std::int64_t nowMs, console::Input& input);

// The keys of `bytes`, read at `nowMs`, after those given up on by then.
void addReadKeys(keys::KeyDecoder& decoder, std::string_view bytes, std::int64_t nowMs,
                 console::Input& input);

}  // namespace poker::terminal

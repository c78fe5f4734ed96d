#include "console/terminal/typed_keys.h"

#include <string>
#include <utility>
#include <vector>

namespace poker::terminal {

void addGivenUpKeys(keys::KeyDecoder& decoder, std::int64_t nowMs, console::Input& input) {
    const auto since = decoder.heldSince();
    std::vector<std::string> late = decoder.expire(nowMs);
    if (late.empty()) return;
    // Only a key that comes first can carry its moment; after others it
    // counts as typed with them.
    if (input.keys.empty() && since) input.firstKeyTypedAt = static_cast<double>(*since) / 1000;
    for (std::string& key : late) input.keys.push_back(std::move(key));
}

void addReadKeys(keys::KeyDecoder& decoder, std::string_view bytes, std::int64_t nowMs,
                 console::Input& input) {
    addGivenUpKeys(decoder, nowMs, input);
    for (std::string& key : decoder.feed(bytes, nowMs)) input.keys.push_back(std::move(key));
}

}  // namespace poker::terminal

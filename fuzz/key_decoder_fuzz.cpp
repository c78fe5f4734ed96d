// The key decoder on random bytes arriving at random moments. The input is a
// run of reads: one byte telling how many bytes the read brings (low four
// bits) and how long after the one before it comes (high four bits), then
// those bytes.
//
// Checked: every key is one byte other than zero, or a zero and a scan code;
// what is held back always has a deadline after the read, and is given up on
// there; and with no time passing, how the bytes are split over reads does
// not change the keys.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys/keys.h"

using namespace poker;
using namespace poker::model;

namespace {

struct Read {
    std::int64_t afterMs;
    std::string_view bytes;
};

// Steps around the escape timeout, where the decoder decides.
constexpr std::int64_t kGaps[16] = {0,   0,   1,   5,    20,   100,  250,  499,
                                    500, 501, 600, 1000, 2000, 4999, 5000, 60000};

std::vector<Read> readsOf(const std::uint8_t* data, std::size_t size) {
    std::vector<Read> reads;
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t head = data[at++];
        const std::size_t length = std::min<std::size_t>(head & 0x0F, size - at);
        reads.push_back(
            {kGaps[head >> 4], std::string_view(reinterpret_cast<const char*>(data + at), length)});
        at += length;
    }
    return reads;
}

void require(bool holds) {
    if (!holds) std::abort();
}

void checkKeys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        const bool plain = key.size() == 1 && key[0] != '\0';
        const bool extended = key.size() == 2 && key[0] == '\0';
        require(plain || extended);
    }
}

// All the keys, once nothing is held back any more.
std::vector<std::string> decode(const std::vector<Read>& reads, bool timed) {
    keys::KeyDecoder decoder;
    std::vector<std::string> keys;
    std::int64_t now = 0;
    const auto take = [&keys](std::vector<std::string> more) {
        checkKeys(more);
        keys.insert(keys.end(), more.begin(), more.end());
    };
    for (const Read& read : reads) {
        if (timed) {
            // The reader wakes at the deadline if it comes before the next read.
            const std::int64_t next = now + read.afterMs;
            if (const auto due = decoder.deadline(); due && *due <= next)
                take(decoder.expire(*due));
            now = next;
        }
        take(decoder.feed(read.bytes, now));
        if (const auto due = decoder.deadline()) require(*due > now);
    }
    if (const auto due = decoder.deadline()) {
        take(decoder.expire(*due));
        require(!decoder.deadline());
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<Read> reads = readsOf(data, size);
    decode(reads, true);

    std::string all;
    for (const Read& read : reads) all += read.bytes;
    require(decode(reads, false) == decode({{0, all}}, false));
    return 0;
}

// The key decoder reads whatever the terminal sends, line noise and hostile
// pastes included. Random bytes, drawn mostly from the bytes that start,
// continue and end escape sequences and UTF-8 characters, must still come out
// as well-formed keys, hold back only a bounded tail, and decode the same
// however the reads happen to split them.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/keys/keys.h"

using namespace poker;
using namespace poker::model;

namespace {

// Bytes that matter to the decoder, so that random input reaches its corners:
// Esc, the introducers, parameters, final bytes, CR, LF, NUL, Tab, DEL, UTF-8
// lead and continuation bytes, bytes that lead nothing.
const std::string kInteresting =
    std::string("\x1b[O;0123456789~$^@ABCDHFPQRSZabcdjkmnpq\t\r\n\x7f\b") + std::string(1, '\0') +
    "\xc2\xc3\xe2\xf0\xf4\x80\x94\x96\xbf\xc0\xff";

std::string randomBytes(std::mt19937& random, std::size_t length) {
    std::string bytes;
    for (std::size_t i = 0; i < length; ++i) {
        const auto draw = static_cast<std::uint32_t>(random());
        bytes += draw % 4 == 0 ? static_cast<char>(draw >> 8)  // any byte at all
                               : kInteresting[(draw >> 8) % kInteresting.size()];
    }
    return bytes;
}

bool wellFormed(const std::string& key) {
    if (key.size() == 1) return key[0] != '\0';
    return key.size() == 2 && key[0] == '\0';
}

// Feeds `bytes` in reads that end at the given cut points, all at one moment,
// then lets the wait for a cut-off sequence run out.
std::vector<std::string> decode(const std::string& bytes, const std::vector<std::size_t>& cuts) {
    keys::KeyDecoder decoder;
    std::vector<std::string> keys;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        for (std::string& key : decoder.feed(bytes.substr(from, cut - from), 1000))
            keys.push_back(std::move(key));
        EXPECT_LE(decoder.pendingBytes(), keys::KeyDecoder::kLongestSequence);
        from = cut;
    }
    for (std::string& key : decoder.expire(1000 + keys::KeyDecoder::kEscapeTimeoutMs))
        keys.push_back(std::move(key));
    EXPECT_EQ(decoder.pendingBytes(), 0u);
    EXPECT_FALSE(decoder.deadline().has_value());
    return keys;
}

}  // namespace

TEST(KeyDecoderProperty, RandomBytesGiveWellFormedKeysWhateverTheSplit) {
    std::mt19937 random(20240611);  // fixed: the same inputs every run
    for (int round = 0; round < 2000; ++round) {
        const std::string bytes = randomBytes(random, random() % 80);
        SCOPED_TRACE(testing::PrintToString(bytes));
        const std::vector<std::string> whole = decode(bytes, {bytes.size()});
        for (const std::string& key : whole)
            ASSERT_TRUE(wellFormed(key)) << testing::PrintToString(key);

        for (int split = 0; split < 3; ++split) {
            std::vector<std::size_t> cuts;
            for (std::size_t at = 0; at < bytes.size();) {
                at += 1 + random() % 6;
                cuts.push_back(std::min(at, bytes.size()));
            }
            if (cuts.empty()) cuts.push_back(0);
            ASSERT_EQ(decode(bytes, cuts), whole);
        }
    }
}

TEST(KeyDecoderProperty, AnEndlessSequenceHoldsBackOnlyItsBeginning) {
    keys::KeyDecoder decoder;
    std::vector<std::string> keys = decoder.feed("\x1b[", 0);
    for (int i = 0; i < 10000; ++i) {
        for (std::string& key : decoder.feed("99", 0)) keys.push_back(std::move(key));
        ASSERT_LE(decoder.pendingBytes(), keys::KeyDecoder::kLongestSequence);
    }
    for (std::string& key : decoder.feed("~a", 0)) keys.push_back(std::move(key));
    // One key that names nothing, and what follows it intact.
    EXPECT_EQ(keys, (std::vector<std::string>{keys::kUnknownKey, "a"}));
}

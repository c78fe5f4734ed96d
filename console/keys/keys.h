#pragma once
// Turns the bytes a terminal sends for key presses into the game's key texts:
// one character for an ordinary key, code 0 and a PC scan code for a key
// without a character (see console/keys/key_names.h).
//
// Terminals send such keys as escape sequences that differ between families
// and may arrive split over several reads, and a lone Esc looks like the
// start of one. The decoder keeps what it cannot finish yet; the time of each
// read is an input, so whoever reads the terminal decides when to give up on a
// lone Esc, and tests need no clock.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/model/charset.h"

namespace poker::keys {

class KeyDecoder {
  public:
    // Characters typed as UTF-8.
    KeyDecoder() = default;
    // Characters typed in `charset`, which may be another set of one byte each.
    explicit KeyDecoder(const model::Charset& charset);

    // How long an unfinished sequence may wait for the rest of its bytes.
    // Over a laggy link the bytes of one key can arrive a TCP retransmission
    // apart (200 ms at the least on Linux, plus the round trip), and tens of
    // milliseconds, right for a local terminal, split an End into Esc and
    // typed text. tmux has long waited 500 ms by default, readline waits 500
    // and ncurses 1000; we take 500. A lone Esc does nothing in the game but
    // take back a scoring, when asked to, where half a second later costs the
    // player nothing; a new Esc or any byte that cannot continue the sequence
    // ends the wait at once.
    static constexpr std::int64_t kEscapeTimeoutMs = 500;
    // Longer than anything a key sends: the most bytes ever held back.
    static constexpr std::size_t kLongestSequence = 32;

    // Decodes the bytes of one read made at `nowMs` and returns the finished keys.
    std::vector<std::string> feed(std::string_view bytes, std::int64_t nowMs);
    // The moment at which what is held back is given up on, if anything is.
    std::optional<std::int64_t> deadline() const;
    // When the first byte of what is held back came, if anything is: what
    // expire turns into a key was typed then, not when the wait ran out.
    std::optional<std::int64_t> heldSince() const;
    // Gives up on what is held back once its deadline is reached at `nowMs`:
    // a lone Esc becomes the Esc key, a cut-off sequence one unknown key.
    std::vector<std::string> expire(std::int64_t nowMs);
    // How many bytes are held back now.
    std::size_t pendingBytes() const { return pending_.size(); }

  private:
    void take(unsigned char byte, std::vector<std::string>& out);
    void takeSequenceByte(unsigned char byte, std::vector<std::string>& out);
    void takeUtf8Byte(unsigned char byte, std::vector<std::string>& out);
    void finishSequence(std::vector<std::string>& out);
    void giveUp(std::vector<std::string>& out);
    void hold(unsigned char byte);

    bool utf8_ = true;
    // Without UTF-8: the code page 437 code of each byte from 0x80 up, or 0
    // when the page lacks its character.
    std::array<std::uint8_t, 128> upperHalf_{};
    std::string pending_;           // the bytes of an unfinished sequence or character
    std::size_t utf8Length_ = 0;    // the whole length while pending_ is a UTF-8 character
    std::int64_t firstByteAt_ = 0;  // when the first byte of pending_ came
    std::int64_t lastByteAt_ = 0;   // when the latest byte of pending_ came
    // When the last byte taken was a CR: the LF or NUL that telnet-style
    // clients and pasted text send after it belongs to the same Enter.
    std::optional<std::int64_t> carriageReturnAt_;
    std::int64_t now_ = 0;
};

// The key text of an escape sequence that names no key the game knows: read
// whole, so none of its bytes reach the game as typed characters.
inline const std::string kUnknownKey{'\0', '\0'};

}  // namespace poker::keys

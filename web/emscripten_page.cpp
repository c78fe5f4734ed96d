#include "web/emscripten_page.h"

#include <emscripten.h>

#include <cstdint>

namespace poker {

// The script's side of each call; `Module.page` is the page object.
EM_JS(void, pageWrite, (const char* bytes, int length),
      { Module.page.write(HEAPU8.slice(bytes, bytes + length)); });
EM_JS(int, pageTypedLength, (), { return Module.page.typedLength(); });
EM_JS(void, pageTakeTyped, (char* into, int length), { Module.page.takeTyped(into, length); });
// A negative limit is none. The program sleeps here (Asyncify) while the
// browser runs; the page wakes it when a key comes or the time is up.
EM_ASYNC_JS(void, pageWaitForTyping, (double milliseconds),
            { await Module.page.waitForTyping(milliseconds); });
// HEAP16 counts in 16-bit steps, so the byte address is halved: 1000 becomes index 500. Unlike the
// slice in pageWrite, subarray is a view of the caller's samples, not a copy.
EM_JS(void, pageStartSound, (const std::int16_t* samples, int count, int rate),
      { Module.page.startSound(HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate); });
EM_JS(double, pageSoundSecondsLeft, (), { return Module.page.soundSecondsLeft(); });
EM_JS(void, pageStopSound, (), { Module.page.stopSound(); });
EM_JS(std::uint32_t, pageRandomBits, (), { return crypto.getRandomValues(new Uint32Array(1))[0]; });
EM_JS(void, pageEnded, (int status, const char* message),
      { Module.page.ended(status, UTF8ToString(message)); });

void EmscriptenPage::write(std::string_view bytes) {
    pageWrite(bytes.data(), static_cast<int>(bytes.size()));
}

std::string EmscriptenPage::takeTyped() {
    // The length comes first because the buffer must exist before the script fills it. Neither
    // call sleeps, so no key can arrive between them and make the length stale.
    const int length = pageTypedLength();
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (length > 0) pageTakeTyped(bytes.data(), length);
    return bytes;
}

void EmscriptenPage::waitForTyping(std::optional<double> milliseconds) {
    // A limit of 0 stays 0 and is distinct from no limit, which becomes -1.
    pageWaitForTyping(milliseconds.value_or(-1));
}

double EmscriptenPage::nowMilliseconds() {
    return emscripten_get_now();  // performance.now(): monotonic
}

std::uint32_t EmscriptenPage::randomBits() {
    return pageRandomBits();
}

void EmscriptenPage::startSound(const std::vector<std::int16_t>& samples, int rate) {
    pageStartSound(samples.data(), static_cast<int>(samples.size()), rate);
}

double EmscriptenPage::soundSecondsLeft() {
    return pageSoundSecondsLeft();
}

void EmscriptenPage::stopSound() {
    pageStopSound();
}

// The message is read up to its first null byte. main calls this after the terminal's scope has
// closed, so the terminal's destructor has already run.
void announceEnd(int status, const std::string& message) {
    pageEnded(status, message.c_str());
}

}  // namespace poker

#pragma once
// The page's script as the backend sees it: every call goes to the page
// object that web/page.js puts on the module before the program starts.

#include "console/terminal/browser_terminal.h"

namespace poker {

class EmscriptenPage : public terminal::BrowserPage {
  public:
    void write(std::string_view bytes) override;
    std::string takeTyped() override;
    void waitForTyping(std::optional<double> milliseconds) override;
    double nowMilliseconds() override;
    std::uint32_t randomBits() override;
    void startSound(const std::vector<std::int16_t>& samples, int rate) override;
    double soundSecondsLeft() override;
    void stopSound() override;
};

// Tells the page that the program is over: the status, and the message the
// terminal would have printed after handing itself back (UTF-8, maybe empty).
void announceEnd(int status, const std::string& message);

}  // namespace poker

#include "console/terminal/browser_terminal.h"

#include <algorithm>
#include <cmath>

#include "console/sound/tune_samples.h"
#include "console/terminal/typed_keys.h"

namespace poker::terminal {

namespace {

// The page's emulator reads UTF-8, so every glyph is drawn as designed, and
// its sixteen colours are the classic palette (the page sets them): a cell in
// one of them is drawn with a class, where a colour of its own would cost a
// slow phone several times as long a frame. It erases and repeats as xterm
// does, in a window of exactly the screen's size.
render::Capabilities emulatorCapabilities() {
    render::Capabilities emulator{render::ColorMode::sixteen};
    emulator.moves = render::kXtermMoves;
    return emulator;
}
const render::Capabilities kEmulator = emulatorCapabilities();

// Writing the last cell of row 25 must never scroll the screen; the cursor
// shows only when a frame asks for it.
constexpr std::string_view kTakeOver = "\x1b[?7l\x1b[?25l";
constexpr std::string_view kHideCursor = "\x1b[?25l";

// The control keys a terminal's line discipline keeps for itself. Ctrl+C is
// the interrupt, as in a terminal; Ctrl+Z (suspend) and Ctrl+\ (quit with a
// core) have no meaning in a page, and in a terminal the game never sees them
// as keys either.
constexpr char kInterrupt = '\x03';
constexpr char kSuspend = '\x1a';
constexpr char kQuit = '\x1c';

// The PC speaker's beep: 800 Hz for about a quarter of a second.
constexpr sound::Note kBeep{800, 0.25};

}  // namespace

BrowserPage::~BrowserPage() = default;

BrowserTerminal::BrowserTerminal(BrowserPage& page)
    : page_(page), decoder_(kEmulator.charset), renderer_(kEmulator) {
    renderer_.setWindow(model::kRows, model::kColumns);
    std::string frame(kTakeOver);
    frame += renderer_.frame(model::Screen{});
    page_.write(frame);
}

BrowserTerminal::~BrowserTerminal() {
    page_.write(kHideCursor);
}

void BrowserTerminal::beep() {
    // The emulator hears the bell a terminal would, and the page tells a
    // screen reader of it; the sound itself is the speaker's.
    page_.write("\a");
    startTune({kBeep});
}

void BrowserTerminal::startTune(const std::vector<sound::Note>& notes) {
    page_.startSound(sound::squareWave(sound::noteSpans(notes)), sound::kSampleRate);
}

void BrowserTerminal::present(const model::Screen& screen) {
    if (std::string frame = renderer_.frame(screen); !frame.empty()) page_.write(frame);
}

console::Input BrowserTerminal::waitInput(std::optional<double> timeoutSeconds) {
    console::Input result;
    std::optional<double> deadline;
    if (timeoutSeconds) deadline = page_.nowMilliseconds() + std::max(0.0, *timeoutSeconds) * 1000;
    for (;;) {
        takeTyped(result);
        addGivenUpKeys(decoder_, nowMs(), result);
        if (!result.keys.empty() || result.interrupted) return result;

        const double now = page_.nowMilliseconds();
        if (deadline && now >= *deadline) return result;
        std::optional<double> wait;
        if (deadline) wait = *deadline - now;
        // A lone Esc becomes the Esc key once nothing has followed it in time.
        if (const auto escapeDue = decoder_.deadline()) {
            const double untilEscape = std::max(0.0, static_cast<double>(*escapeDue) - now);
            wait = wait ? std::min(*wait, untilEscape) : untilEscape;
        }
        page_.waitForTyping(wait);
    }
}

void BrowserTerminal::takeTyped(console::Input& result) {
    std::string typed = page_.takeTyped();
    if (typed.empty()) return;
    std::string keyBytes;
    keyBytes.reserve(typed.size());
    for (char byte : typed) {
        if (byte == kInterrupt)
            result.interrupted = true;
        else if (byte != kSuspend && byte != kQuit)
            keyBytes += byte;
    }
    addReadKeys(decoder_, keyBytes, nowMs(), result);
}

std::int64_t BrowserTerminal::nowMs() {
    return static_cast<std::int64_t>(std::floor(page_.nowMilliseconds()));
}

}  // namespace poker::terminal

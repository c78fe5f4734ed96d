#include "console/console.h"

#include <algorithm>

namespace poker::console {

namespace {
// The most keys held for the game: more than any typing ahead, and than a
// paste that fills the screen several times over with a reply to edit. What
// comes beyond is let go, unheard: a flood would otherwise grow without end,
// and beep for every key.
constexpr std::size_t kMostQueuedKeys = 8192;
// The longest line readLine keeps, as long as a line of BASIC: far more than
// any answer it asks for. What is typed beyond is let go unseen, as the queue
// lets go of its excess, so a flood at the question cannot grow the program.
constexpr std::size_t kLongestLine = 255;

// Idle work goes in bursts short enough not to be noticed, with a short look
// for keys after each, in which a page draws and plays what it was given.
constexpr double kBurstSeconds = 0.008;
constexpr double kLookSeconds = 0.004;
}  // namespace

Console::Console(Backend& backend) : backend_(backend) {}

void Console::setCursorVisible(bool visible) {
    screen_.cursorVisible = visible;
}

void Console::locate(std::optional<int> row, std::optional<int> column) {
    if (row) screen_.cursorRow = std::clamp(*row, 1, model::kRows);
    if (column) screen_.cursorColumn = std::clamp(*column, 1, model::kColumns);
}

void Console::setColor(Color foreground, std::optional<Color> background) {
    foreground_ = static_cast<int>(foreground) & 31;
    if (background) background_ = static_cast<int>(*background) & 15;
}

// Colours 16 to 31 are 0 to 15 blinking.
model::Attribute Console::pen() const {
    return model::Attribute::make(foreground_, background_, foreground_ >= 16);
}

void Console::clearScreen() {
    screen_.fill(pen());
    screen_.cursorRow = 1;
    screen_.cursorColumn = 1;
}

void Console::newLine() {
    screen_.cursorColumn = 1;
    if (screen_.cursorRow == model::kRows)
        screen_.scrollUp(pen());
    else
        ++screen_.cursorRow;
}

// The column may stand at 81 after the last column was written: the wrap to
// the next row happens only when another character follows.
void Console::putGlyph(unsigned char glyph) {
    if (screen_.cursorColumn > model::kColumns) newLine();
    screen_.at(screen_.cursorRow, screen_.cursorColumn) = model::Cell{glyph, pen()};
    ++screen_.cursorColumn;
}

// Backspace in a line being typed: the character before the cursor is
// blanked and the cursor goes to its cell, across a wrap to column 80 of the
// row above. At the top left corner there is no cell before it.
void Console::eraseBack() {
    if (screen_.cursorColumn > 1) {
        --screen_.cursorColumn;
    } else if (screen_.cursorRow > 1) {
        --screen_.cursorRow;
        screen_.cursorColumn = model::kColumns;
    } else {
        return;
    }
    screen_.at(screen_.cursorRow, screen_.cursorColumn) = model::Cell{' ', pen()};
}

void Console::print(std::string_view text) {
    for (char ch : text) putGlyph(static_cast<unsigned char>(ch));
}

void Console::printLine(std::string_view text) {
    print(text);
    newLine();
}

void Console::printNumber(float x) {
    print(model::numberText(x) + " ");
}

void Console::printUsing(std::string_view format, float x) {
    print(model::formatUsing(format, x));
}

void Console::tab(int column) {
    if (screen_.cursorColumn > column) newLine();
    while (screen_.cursorColumn < column) putGlyph(' ');
}

void Console::spaces(int count) {
    for (int i = 0; i < count; ++i) putGlyph(' ');
}

int Console::charAt(int row, int column) const {
    return screen_.at(row, column).glyph;
}

void Console::flush() {
    backend_.present(screen_);
}

void Console::show() {
    backend_.presentNow(screen_);
}

void Console::showLast(int lines) {
    backend_.presentLast(screen_, lines);
}

std::optional<double> Console::pump(std::optional<double> timeout) {
    flush();
    // A look for keys that are already there is no wait to work in.
    Input input = idleWork_ && (!timeout || *timeout > 0) ? waitWorking(timeout)
                                                          : backend_.waitInput(timeout);
    std::optional<double> typedAt;
    if (!input.keys.empty())
        typedAt = input.keys.size() == 1 && input.firstKeyTypedAt ? *input.firstKeyTypedAt
                                                                  : backend_.monotonicSeconds();
    take(std::move(input));
    return typedAt;
}

void Console::take(Input input) {
    if (input.continued) ++continuations_;
    for (auto& key : input.keys) {
        if (queue_.size() >= kMostQueuedKeys) break;
        queue_.push_back(std::move(key));
    }
    if (input.interrupted)
        throw ProgramExit{ProgramExit::Kind::interrupted, 130, "*Interruzione*", 0};
    if (input.terminatingSignal != 0)
        throw ProgramExit{ProgramExit::Kind::signalled, 128 + input.terminatingSignal, "",
                          input.terminatingSignal};
}

void Console::setIdleWork(std::function<bool()> piece) {
    idleWork_ = std::move(piece);
}

void Console::finishIdleWork() {
    if (!idleWork_) return;
    if (!backend_.drawsOnlyInWaits()) {
        while (!idleWork_()) {
        }
        idleWork_ = nullptr;
        return;
    }
    flush();
    while (idleWork_) take(waitWorking(kBurstSeconds + kLookSeconds));
}

Input Console::waitWorking(std::optional<double> timeout) {
    const double start = backend_.monotonicSeconds();
    double longestPiece = 0;
    for (;;) {
        // The look first: what was drawn before the wait is shown before any
        // work, and in a page the work is a task of its own.
        std::optional<double> left;
        if (timeout) left = std::max(0.0, start + *timeout - backend_.monotonicSeconds());
        if (!idleWork_) return backend_.waitInput(left);
        const double look = left ? std::min(*left, kLookSeconds) : kLookSeconds;
        Input input = backend_.waitInput(look);
        if (!input.keys.empty() || input.interrupted || input.terminatingSignal != 0 ||
            (left && *left <= look))
            return input;
        const double burstEnd = backend_.monotonicSeconds() + kBurstSeconds;
        while (idleWork_) {
            const double before = backend_.monotonicSeconds();
            // No piece starts that might run past the end of the wait.
            if (before >= burstEnd || (timeout && before + longestPiece >= start + *timeout)) break;
            const bool done = idleWork_();
            longestPiece = std::max(longestPiece, backend_.monotonicSeconds() - before);
            if (done) idleWork_ = nullptr;
        }
    }
}

std::string Console::pollKey() {
    if (queue_.empty())
        pump(0.0);
    else
        take(backend_.takeSignals());  // however many keys wait, a signal is served now
    if (queue_.empty()) return "";
    std::string key = std::move(queue_.front());
    queue_.pop_front();
    return key;
}

std::string Console::readKey() {
    while (queue_.empty()) pump(std::nullopt);
    return pollKey();
}

std::string Console::readKeyWithin(double seconds) {
    const double deadline = backend_.monotonicSeconds() + seconds;
    while (queue_.empty()) {
        const double remaining = deadline - backend_.monotonicSeconds();
        if (remaining <= 0) return "";
        pump(remaining);
    }
    return pollKey();
}

void Console::waitForEnter() {
    while (readKey() != keys::enter) {
    }
}

namespace {

// True when a comma stands outside double quotes; a quote left open runs to
// the end of the line.
bool hasCommaOutsideQuotes(std::string_view reply) {
    bool quoted = false;
    for (char ch : reply) {
        if (ch == '"') quoted = !quoted;
        if (ch == ',' && !quoted) return true;
    }
    return false;
}

// What a reply means: nothing when a comma outside quotes makes it a list of
// answers we did not ask for; the text between the quotes when the whole
// reply is one quoted text (a quote left open closes at the end of the line);
// otherwise the trimmed text as typed, quotes and all.
std::optional<std::string> parseReply(const std::string& typed) {
    const auto first = typed.find_first_not_of(' ');
    if (first == std::string::npos) return std::string{};
    const auto last = typed.find_last_not_of(' ');
    std::string reply = typed.substr(first, last - first + 1);
    if (hasCommaOutsideQuotes(reply)) return std::nullopt;
    if (reply.front() == '"') {
        const auto close = reply.find('"', 1);
        if (close == std::string::npos) return reply.substr(1);
        if (close + 1 == reply.size()) return reply.substr(1, close - 1);
    }
    return reply;
}

}  // namespace

std::string Console::readLine() {
    const bool cursorWasVisible = screen_.cursorVisible;
    for (;;) {
        print("? ");
        std::string typed;
        screen_.cursorVisible = true;
        for (;;) {
            const std::string key = readKey();
            if (keys::isExtended(key)) continue;
            const auto code = static_cast<unsigned char>(key[0]);
            if (code == '\r') break;
            if (code == '\b') {
                if (typed.empty()) continue;
                typed.pop_back();
                eraseBack();
            } else if (code >= 32 && code != 127 && typed.size() < kLongestLine) {
                typed += static_cast<char>(code);
                putGlyph(code);
            }
        }
        screen_.cursorVisible = cursorWasVisible;
        newLine();
        if (auto reply = parseReply(typed)) return *reply;
        printLine("?Ricominciare da capo");
    }
}

void Console::pause(std::optional<double> seconds) {
    pump(0.0);  // keys typed before the pause began must not end it
    const double began = backend_.monotonicSeconds();
    std::optional<double> deadline;
    if (seconds) deadline = began + *seconds;
    for (;;) {
        std::optional<double> remaining;  // none: no limit
        if (deadline) {
            remaining = *deadline - backend_.monotonicSeconds();
            if (*remaining <= 0) break;
        }
        // A key ends the pause it was typed in, also when it comes later: a
        // lone Esc typed before the pause began ends none, and one typed in
        // it ends it, not the next.
        const std::optional<double> typedAt = pump(remaining);
        if (typedAt && *typedAt >= began) break;
    }
}

void Console::delay(double seconds) {
    const double deadline = backend_.monotonicSeconds() + seconds;
    for (;;) {
        const double remaining = deadline - backend_.monotonicSeconds();
        if (remaining <= 0) break;
        pump(remaining);
    }
}

void Console::beep() {
    // However many refused keys come, the bell rings at most once in its
    // spacing; the beeps between go unheard and cost nothing, so a flood of
    // refused keys is drained at once instead of ringing for minutes.
    const double now = backend_.monotonicSeconds();
    // Compared as a sum: a beep exactly one spacing after the last is heard
    // even where the difference of the two would round below it.
    if (lastBeep_ && now < *lastBeep_ + kBeepSpacingSeconds) return;
    lastBeep_ = now;
    flush();
    backend_.beep();
}

void Console::playTune(const std::vector<sound::Note>& notes) {
    double length = 0;
    for (const sound::Note& note : notes) length += note.seconds;
    flush();
    // However late the device says it will be, the wait has this bound.
    const double latest = backend_.monotonicSeconds() + length + sound::kLatestTuneLateness;
    backend_.startTune(notes);
    struct StopAtTheEnd {
        Backend& backend;
        ~StopAtTheEnd() { backend.stopTune(); }
    } stop{backend_};
    // Some devices take their samples faster than they play them, others
    // play them late: the clock and the device must both be done.
    const double deadline = backend_.monotonicSeconds() + length;
    for (;;) {
        const double now = backend_.monotonicSeconds();
        const double device = std::min(backend_.tuneSecondsLeft(), latest - now);
        const double left = std::max(deadline - now, device);
        if (left <= 0) break;
        pump(left);
    }
}

double Console::clockSeconds() {
    return backend_.monotonicSeconds();
}

double Console::unforeseeableSeed() {
    return backend_.unforeseeableSeed();
}

void Console::seedRandom(double seed) {
    backend_.seedRandom(seed);
}

float Console::random() {
    return backend_.random();
}

void Console::fatalError(std::string_view message, std::string_view detail) {
    throw ProgramExit{ProgramExit::Kind::fatal, 1, std::string(message), 0, std::string(detail)};
}

}  // namespace poker::console

#pragma once
// The operations through which the game draws, reads keys, waits, sounds and
// draws chance. Everything goes into the Screen first; the backend is asked to
// show it before every wait, so what was drawn is on screen while we wait.

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "console/numbers.h"
#include "console/program_exit.h"
#include "console/screen.h"

// Two-character key texts of the keys the game looks at.
namespace keys {
inline const std::string enter = "\r";
inline const std::string tab = "\t";
inline const std::string backspace = "\b";
inline const std::string escape = "\x1b";
inline std::string extended(int scanCode) {
    return std::string{'\0', static_cast<char>(scanCode)};
}
inline const std::string shiftTab = extended(15);
inline const std::string home = extended(71);
inline const std::string up = extended(72);
inline const std::string pageUp = extended(73);
inline const std::string left = extended(75);
inline const std::string right = extended(77);
inline const std::string end = extended(79);
inline const std::string down = extended(80);
inline const std::string pageDown = extended(81);
inline const std::string insert = extended(82);
inline const std::string del = extended(83);
inline bool isExtended(std::string_view key) {
    return key.size() == 2 && key[0] == '\0';
}
inline int scanCode(std::string_view key) {
    return static_cast<unsigned char>(key[1]);
}
}  // namespace keys

class Console {
  public:
    explicit Console(Backend& backend);

    // Screen.
    void setCursorVisible(bool visible);
    void locate(std::optional<int> row, std::optional<int> column = std::nullopt);
    void setColor(int foreground, std::optional<int> background = std::nullopt);
    void clearScreen();
    void print(std::string_view text, bool endLine = false);
    void printNumber(float x, bool endLine = false);
    void printUsing(std::string_view format, float x);
    void tab(int column);
    void spaces(int count);
    int charAt(int row, int column) const;
    const Screen& screen() const { return screen_; }

    // Keyboard.
    std::string pollKey();
    // Blocks until a key is queued and returns it whole, like pollKey would:
    // what the game's "pollKey until a key comes" loops use instead of spinning.
    std::string readKey();
    // One character of the next key: code 0, then the scan code, for extended keys.
    char waitKey();
    std::string readLine(std::string_view prompt);

    // Time, sound and chance.
    void pause(int seconds);
    void waitForKeyPress() { pause(100'000'000); }
    // Waits without being shortened by keys (they stay queued): tunes, dice.
    void delay(double seconds);
    void beep();
    void playTone(double hertz, double soundSeconds, double silenceSeconds);
    std::string timeText();
    void seedRandom(float seed);
    float random();

    [[noreturn]] void fatalError(std::string_view message);

    // Shows the screen now; every wait does it first.
    void flush();

  private:
    void putGlyph(unsigned char glyph);
    void newLine();
    // Takes what the backend has, waiting at most `timeout` (none: no limit).
    void pump(std::optional<double> timeout);

    Backend& backend_;
    Screen screen_;
    int foreground_ = 7;
    int background_ = 0;
    std::deque<std::string> queue_;
    std::optional<char> pendingScanCode_;
};

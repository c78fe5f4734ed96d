#pragma once
// The operations through which the game draws, reads keys, waits, sounds and
// draws chance. Everything goes into the Screen first; the backend is asked to
// show it before every wait, so what was drawn is on screen while we wait.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/color.h"
#include "console/keys/key_names.h"
#include "console/model/numbers.h"
#include "console/model/screen.h"
#include "console/program_exit.h"

namespace poker::console {

class Console {
  public:
    explicit Console(Backend& backend);

    // Screen.
    void setCursorVisible(bool visible);
    void locate(std::optional<int> row, std::optional<int> column = std::nullopt);
    // A foreground of the sixteen colours or one of them blinking; a
    // background keeps three bits, so that of a bright colour (8-15) shows as
    // its dark half: lightBlue as blue, lightRed as red. Without a
    // background, the last one stays.
    void setColor(Color foreground, std::optional<Color> background = std::nullopt);
    void clearScreen();
    void print(std::string_view text);
    // The text, then the cursor to the start of the next row, scrolling the
    // screen up from the bottom row.
    void printLine(std::string_view text);
    // The number's digits with a blank before (or its minus) and one after.
    void printNumber(float x);
    void printUsing(std::string_view format, float x);
    void tab(int column);
    void spaces(int count);
    int charAt(int row, int column) const;
    const model::Screen& screen() const { return screen_; }

    // Keyboard.
    std::string pollKey();
    // Blocks until a key is queued and returns it whole, like pollKey would:
    // what the game's "pollKey until a key comes" loops use instead of spinning.
    std::string readKey();
    // Blocks until Enter. Keys are read whole and passed over, so the scan code
    // of a key without a character code can never pass for Enter.
    void waitForEnter();
    // The next key if one comes within `seconds`, else nothing (an empty text).
    std::string readKeyWithin(double seconds);
    // "? ", then a line typed with echo until Enter; at most 255 characters
    // of it are kept and shown, the rest dropped.
    std::string readLine();

    // Time, sound and chance.
    // Waits the seconds, or without limit, until a key is typed; that key
    // stays queued, and keys queued before the pause do not end it.
    void pause(std::optional<double> seconds);
    void waitForKeyPress() { pause(std::nullopt); }
    // Waits without being shortened by keys (they stay queued): tunes, dice.
    void delay(double seconds);
    // The bell, at most once in kBeepSpacingSeconds: a beep sooner after the
    // last one is not sounded.
    void beep();
    // Returns when the last note has been heard; keys typed meanwhile stay queued.
    void playTune(const std::vector<sound::Note>& notes);
    // Seconds on a clock that only goes forward, to pace what the program does.
    double clockSeconds();
    // How often the program was stopped and continued so far: what was on
    // the screen for the players to watch meanwhile went unseen.
    int continuations() const { return continuations_; }
    // A whole number below 2^32 from the system's randomness, to seed with.
    double unforeseeableSeed();
    void seedRandom(double seed);
    float random();

    // `detail` follows the message once the terminal is handed back.
    [[noreturn]] void fatalError(std::string_view message, std::string_view detail = {});

    // Hands the screen to the backend, which shows it at the next wait at the
    // latest; every wait does it first.
    void flush();
    // Shows the screen at once, also when no wait follows: before what may
    // end the program (a save of the ranking), and the last screen of all.
    void show();
    // Shows the screen at once as the run's last, with room under what it
    // shows for `lines` lines written once the terminal is handed back, and
    // the shell's after them: the cursor at column 1 of a row of their own,
    // on every terminal (Backend::presentLast).
    void showLast(int lines);

    // Work to be done while the program waits for keys or time: `piece` is
    // called again and again, each call a small piece of it, until it says
    // the work is done. Pieces run in short bursts with the backend asked for
    // keys in between, so a wait keeps its length, keys come as soon as
    // ever, and a page can draw between bursts.
    void setIdleWork(std::function<bool()> piece);
    // Does what the idle work has left, now: at once, or where the backend
    // draws only in waits, in the same bursts and looks as a wait, so that
    // the screen keeps showing; keys typed meanwhile stay queued.
    void finishIdleWork();

  private:
    // What the next character is written, and cleared cells are filled, with.
    model::Attribute pen() const;
    void putGlyph(unsigned char glyph);
    void eraseBack();
    void newLine();
    // Takes what the backend has, waiting at most `timeout` (none: no limit);
    // when keys came, the moment the latest of them was typed.
    std::optional<double> pump(std::optional<double> timeout);
    // Queues the keys that fit and ends the program on an ending signal.
    void take(Input input);
    // The same wait with the idle work done in it; it may return before the
    // wait is over with nothing come.
    Input waitWorking(std::optional<double> timeout);

    Backend& backend_;
    model::Screen screen_;
    int foreground_ = 7;
    int background_ = 0;
    std::deque<std::string> queue_;
    std::function<bool()> idleWork_;
    std::optional<double> lastBeep_;  // when the bell last rang, on the backend's clock
    int continuations_ = 0;
};

}  // namespace poker::console

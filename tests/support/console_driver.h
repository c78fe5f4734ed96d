#pragma once
// Plays a piece of the program on the scripted backend as a player would: type
// keys, then look at the screen. The piece runs in a thread of its own and
// stops whenever it waits for a key that nobody has typed yet; every wait for
// time passes at once on the virtual clock.

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "support/scripted_backend.h"

namespace poker {

class ConsoleDriver {
  public:
    using Program = std::function<void(console::Console&)>;

    explicit ConsoleDriver(Program program);
    virtual ~ConsoleDriver();
    ConsoleDriver(const ConsoleDriver&) = delete;
    ConsoleDriver& operator=(const ConsoleDriver&) = delete;

    // Runs the program until it waits for a key nobody typed, or ends.
    void start();
    // Each byte of `text` is one key; then the program runs on.
    void type(std::string_view text);
    // Key texts such as keys::end or keys::shiftTab; then the program runs on.
    void press(std::vector<std::string> keyTexts);
    void press(const std::string& keyText) { press(std::vector<std::string>{keyText}); }
    // Keys that arrive `seconds` from now on the virtual clock, without running.
    void typeAfter(double seconds, std::string_view text);
    void interruptAfter(double seconds);

    bool finished() const { return finished_; }
    // How the program ended, when it has.
    const std::optional<console::ProgramExit>& exit() const { return exit_; }

    const model::Screen& screen() const { return console_.screen(); }
    std::string text(int row, int column, int length) const {
        return screen().text(row, column, length);
    }
    std::string row(int r) const { return screen().row(r); }
    const model::Cell& cell(int row, int column) const { return screen().at(row, column); }
    int beeps() const { return backend_.beeps(); }

    ScriptedBackend& backend() { return backend_; }
    console::Console& console() { return console_; }

  protected:
    // For a program that returns how it ended instead of throwing it.
    void recordExit(const console::ProgramExit& exit) { exit_ = exit; }
    // Ends the program's thread; a derived driver calls it before its own
    // members, which the program may still touch while it unwinds, go away.
    void stop();

  private:
    void resume();
    void idle();

    ScriptedBackend backend_;
    console::Console console_{backend_};
    Program program_;

    std::mutex mutex_;
    std::condition_variable turnTaken_;
    bool programTurn_ = false;
    bool stopping_ = false;
    bool finished_ = false;
    bool started_ = false;
    std::optional<console::ProgramExit> exit_;
    std::exception_ptr failure_;
    std::thread thread_;
};

// Key texts for a typed string, one key per byte.
std::vector<std::string> keysOf(std::string_view text);

}  // namespace poker

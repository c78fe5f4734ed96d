/*
 * Passes control back and forth between the test's thread and a thread that runs the program, so
 * that one waits while the other works. start() and resume() give the program its turn and sleep
 * until programTurn_ is false again; idle(), the backend's hook on the program's thread, gives the
 * turn back and sleeps in its place. The turn flags change under mutex_, and turnTaken_ wakes
 * whoever waits on them.
 */
#include "support/console_driver.h"

namespace poker {

std::vector<std::string> keysOf(std::string_view text) {
    std::vector<std::string> out;
    for (char ch : text) out.emplace_back(1, ch);
    return out;
}

ConsoleDriver::ConsoleDriver(Program program) : program_(std::move(program)) {
    backend_.onIdle = [this] { idle(); };
}

ConsoleDriver::~ConsoleDriver() {
    stop();
}

void ConsoleDriver::stop() {
    // Does nothing before start() or after an earlier stop(), so a derived destructor and this one
    // can both call it.
    if (!started_ || !thread_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        // Makes idle() throw ScriptExhausted, which unwinds the program so that join() can return.
        stopping_ = true;
    }
    turnTaken_.notify_all();
    thread_.join();
}

void ConsoleDriver::start() {
    started_ = true;
    programTurn_ = true;
    thread_ = std::thread([this] {
        try {
            program_(console_);
        } catch (const console::ProgramExit& e) {
            exit_ = e;
        } catch (const ScriptExhausted&) {
        } catch (...) {
            failure_ = std::current_exception();
        }
        // Reached after a caught exception too; otherwise the test would wait for ever.
        std::lock_guard lock(mutex_);
        finished_ = true;
        programTurn_ = false;
        turnTaken_.notify_all();
    });
    std::unique_lock lock(mutex_);
    turnTaken_.wait(lock, [this] { return !programTurn_; });
    if (failure_) std::rethrow_exception(failure_);
}

// Program thread: nothing more to read, so the test takes its turn.
void ConsoleDriver::idle() {
    std::unique_lock lock(mutex_);
    programTurn_ = false;
    turnTaken_.notify_all();
    turnTaken_.wait(lock, [this] { return programTurn_ || stopping_; });
    if (stopping_) throw ScriptExhausted{};
}

void ConsoleDriver::resume() {
    if (!started_) return;  // keys typed before start() wait in the script
    std::unique_lock lock(mutex_);
    // A finished program never gives the turn back, so waiting for it would hang.
    if (finished_) return;
    programTurn_ = true;
    turnTaken_.notify_all();
    turnTaken_.wait(lock, [this] { return !programTurn_; });
    if (failure_) std::rethrow_exception(failure_);
}

void ConsoleDriver::type(std::string_view text) {
    press(keysOf(text));
}

void ConsoleDriver::press(std::vector<std::string> keyTexts) {
    backend_.schedule(backend_.now(), std::move(keyTexts));
    resume();
}

void ConsoleDriver::typeAfter(double seconds, std::string_view text) {
    backend_.schedule(backend_.now() + seconds, keysOf(text));
}

void ConsoleDriver::interruptAfter(double seconds) {
    backend_.scheduleInterrupt(backend_.now() + seconds);
}

}  // namespace poker

/*
 * Runs a game program on its own thread against a scripted backend, with a temporary ranking
 * directory that lives as long as the driver. Test and program take turns through programTurn_,
 * guarded by mutex_ and signalled by turnTaken_: start() and resume() wait until the program idles
 * or ends, and idle() waits until the test resumes or destroys the driver. Keys are put in the
 * backend's script first, and press() then lets the program run on to read them.
 */
#include "support/driver.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "program/flow.h"

std::vector<std::string> keysOf(std::string_view text) {
    std::vector<std::string> out;
    for (char ch : text) out.emplace_back(1, ch);
    return out;
}

Driver::Driver(Program program) : program_(std::move(program)) {
    // mkdtemp writes the unique name over the six X's in place, so it needs a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "poker-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    directory_ = pattern;
    state_.rankingDirectory = directory_;
    backend_.onIdle = [this] { idle(); };
    // An empty program means the whole game, whose returned exit is kept as a thrown ProgramExit
    // would be.
    if (!program_) program_ = [this](GameState& s, Console& c) { exit_ = runProgram(s, c); };
}

Driver::~Driver() {
    if (started_) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        turnTaken_.notify_all();
        // Joined before the directory is removed, because the program still uses state_ while it
        // unwinds.
        thread_.join();
    }
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
}

void Driver::start() {
    started_ = true;
    programTurn_ = true;
    thread_ = std::thread([this] {
        try {
            program_(state_, console_);
        } catch (const ProgramExit& e) {
            exit_ = e;
        } catch (const ScriptExhausted&) {
        } catch (...) {
            failure_ = std::current_exception();
        }
        std::lock_guard lock(mutex_);
        finished_ = true;
        programTurn_ = false;
        turnTaken_.notify_all();
    });
    std::unique_lock lock(mutex_);
    turnTaken_.wait(lock, [this] { return !programTurn_; });
    // An exception from the program's thread surfaces here, in the test's own thread.
    if (failure_) std::rethrow_exception(failure_);
}

// Program thread: nothing more to read, so the test takes its turn.
void Driver::idle() {
    std::unique_lock lock(mutex_);
    programTurn_ = false;
    turnTaken_.notify_all();
    turnTaken_.wait(lock, [this] { return programTurn_ || stopping_; });
    if (stopping_) throw ScriptExhausted{};
}

void Driver::resume() {
    if (!started_) return;  // keys typed before start() wait in the script
    std::unique_lock lock(mutex_);
    if (finished_) return;
    programTurn_ = true;
    turnTaken_.notify_all();
    turnTaken_.wait(lock, [this] { return !programTurn_; });
    if (failure_) std::rethrow_exception(failure_);
}

void Driver::type(std::string_view text) {
    press(keysOf(text));
}

void Driver::press(std::vector<std::string> keyTexts) {
    backend_.schedule(backend_.now(), std::move(keyTexts));
    resume();
}

void Driver::typeAfter(double seconds, std::string_view text) {
    backend_.schedule(backend_.now() + seconds, keysOf(text));
}

void Driver::interruptAfter(double seconds) {
    backend_.scheduleInterrupt(backend_.now() + seconds);
}

// Face 3 becomes 3.5 / 7 = 0.5, and 7 * 0.5 = 3.5 floors back to 3.
void Driver::nextDice(const std::vector<int>& faces) {
    std::deque<float> values;
    // floor(7 r) = face for r in the middle of the face's seventh.
    for (int face : faces) values.push_back((static_cast<float>(face) + 0.5f) / 7.0f);
    backend_.injectRandom(values);
}

/*
 * Feeds a program its input from a time-ordered script on a virtual clock. The schedule methods
 * queue events through add; waitInput moves the clock to the next event or the timeout, and
 * takeDue merges what is due into one Input. Tunes are timed by the same clock.
 */
#include "support/scripted_backend.h"

#include <algorithm>

namespace poker {

void ScriptedBackend::add(Event event) {
    // Events for the same moment stay in the order they were scheduled, as upper_bound lands after
    // equals.
    auto later = std::upper_bound(script_.begin(), script_.end(), event.at,
                                  [](double at, const Event& e) { return at < e.at; });
    script_.insert(later, std::move(event));
}

void ScriptedBackend::schedule(double at, std::vector<std::string> keys) {
    add({at, console::Input{std::move(keys), false, 0}});
}

void ScriptedBackend::scheduleLate(double at, std::vector<std::string> keys, double typedAt) {
    add({at, console::Input{std::move(keys), false, 0, typedAt}});
}

void ScriptedBackend::scheduleInterrupt(double at) {
    add({at, console::Input{{}, true, 0}});
}

void ScriptedBackend::scheduleSignal(double at, int signal) {
    add({at, console::Input{{}, false, signal}});
}

void ScriptedBackend::scheduleStop(double at, double seconds) {
    console::Input continued;
    continued.continued = true;
    add({at, continued, seconds});
}

void ScriptedBackend::present(const model::Screen& screen) {
    shown_ = screen;
    ++presents_;
    if (onPresent) onPresent(screen);
}

void ScriptedBackend::presentNow(const model::Screen& screen) {
    present(screen);
    if (onWait) onWait(shown_);
}

console::Input ScriptedBackend::takeDue() {
    console::Input due;
    while (!script_.empty() && script_.front().at <= clock_) {
        console::Input& next = script_.front().input;
        // Once a key is merged in, its typing time stands, whatever later events bring.
        if (due.keys.empty()) due.firstKeyTypedAt = next.firstKeyTypedAt;
        for (auto& key : next.keys) due.keys.push_back(std::move(key));
        due.interrupted = due.interrupted || next.interrupted;
        if (next.terminatingSignal) due.terminatingSignal = next.terminatingSignal;
        due.continued = due.continued || next.continued;
        // Moving the clock inside the loop lets events due during the stop join this Input: a stop
        // at 2 for 3 seconds also takes keys scheduled at 4.
        clock_ += script_.front().stoppedFor;
        script_.pop_front();
    }
    return due;
}

console::Input ScriptedBackend::waitInput(std::optional<double> timeoutSeconds) {
    if (onWait) onWait(shown_);
    if (!script_.empty() && script_.front().at <= clock_) return takeDue();
    if (script_.empty() && !timeoutSeconds) {
        if (onIdle) onIdle();
        if (script_.empty()) throw ScriptExhausted{};
    }
    // An event exactly at the deadline still arrives: at clock 2 with timeout 0.5, one at 2.5 is
    // delivered, one at 2.6 is not.
    if (script_.empty() || (timeoutSeconds && clock_ + *timeoutSeconds < script_.front().at)) {
        clock_ += timeoutSeconds.value_or(0);
        return {};
    }
    // onIdle may have scheduled a moment already past; the clock must not go back.
    clock_ = std::max(clock_, script_.front().at);
    return takeDue();
}

float ScriptedBackend::random() {
    ++draws_;
    if (injected_.empty()) return chance_.next();
    const float value = injected_.front();
    injected_.pop_front();
    return value;
}

void ScriptedBackend::startTune(const std::vector<sound::Note>& notes) {
    double at = clock_;
    for (const sound::Note& note : notes) {
        // A rest records no tone but takes its time; a 0.4 second note sounds for 0.35.
        if (note.hertz > 0) tones_.push_back({at, note.hertz, note.seconds * 7 / 8});
        at += note.seconds;
    }
    tuneEndsAt_ = at + soundLateness;
}

double ScriptedBackend::tuneSecondsLeft() {
    return tuneEndsAt_ ? std::max(0.0, *tuneEndsAt_ - clock_) : 0;
}

void ScriptedBackend::stopTune() {
    tuneEndsAt_.reset();
    ++tuneStops_;
}

}  // namespace poker

/*
 * Plays timed bytes against a virtual clock: waitForTyping moves the clock towards the next entry,
 * and takeTyped removes what has come due.
 */
#include "support/scripted_page.h"

#include <algorithm>

#include "support/scripted_backend.h"

namespace poker {

void ScriptedPage::typeAt(double atMs, std::string bytes) {
    // Bytes given for the same moment keep the order of the calls.
    auto later = std::upper_bound(script_.begin(), script_.end(), atMs,
                                  [](double at, const Typing& t) { return at < t.at; });
    script_.insert(later, Typing{atMs, std::move(bytes)});
}

std::string ScriptedPage::takeTyped() {
    std::string typed;
    while (!script_.empty() && script_.front().at <= now_) {
        typed += script_.front().bytes;
        script_.pop_front();
    }
    return typed;
}

void ScriptedPage::waitForTyping(std::optional<double> milliseconds) {
    waits_.push_back({now_, milliseconds});
    const bool typingDue = !script_.empty() && script_.front().at <= now_;
    if (typingDue) return;
    if (!milliseconds && script_.empty()) throw ScriptExhausted{};
    // At 100 with a limit of 50, bytes due at 150 end the wait; bytes due at 151 stay queued and
    // the clock stops at 150.
    if (!script_.empty() && (!milliseconds || script_.front().at <= now_ + *milliseconds))
        now_ = script_.front().at;
    else
        now_ += *milliseconds;
}

}  // namespace poker

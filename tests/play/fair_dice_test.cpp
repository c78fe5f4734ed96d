// The dice of the real program, seeded as players get them.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "support/game_on_pty.h"
#include "support/temporary_directory.h"

using namespace poker;

namespace {

// All five dice of a throw are drawn: the last one is the fifth.
bool diceShown(const Emulator& e) {
    for (int row = 23; row <= 25; ++row)
        if (e.text(row, 72, 5) != U"     ") return true;
    return false;
}

// What a game's first four throws and their scores left on the screen.
std::u32string sheetAndDice(const Emulator& e) {
    std::u32string out;
    for (int row = 5; row <= 25; ++row) out += e.row(row);
    return out;
}

// Sleeps until the wall clock has just begun a new second.
void waitForANewSecond() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    std::this_thread::sleep_until(ceil<seconds>(now) + milliseconds(20));
}

}  // namespace

TEST(FairDice, TwoGamesStartedInTheSameSecondThrowDifferentDice) {
    const char* binary = pokerBinary();
    if (!binary) GTEST_SKIP() << "POKER_BINARY is not set";
    // A try is only worth something when both games were seeded in the same
    // second; on a loaded machine the clock may turn in between.
    for (int attempt = 1; attempt <= 5; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        TemporaryDirectory directory;
        PtyRun first(binary, directory.path()), second(binary, directory.path());
        ASSERT_TRUE(skipOpenings({&first, &second}));
        for (PtyRun* run : {&first, &second}) {
            run->type("1\r");
            ASSERT_TRUE(run->waitUntil(showsStartScreen));
        }
        waitForANewSecond();
        const std::time_t started = std::time(nullptr);
        for (PtyRun* run : {&first, &second}) run->type("x1\rDADI\r");
        for (PtyRun* run : {&first, &second}) ASSERT_TRUE(run->waitUntil(diceShown));
        const bool sameSecond = std::time(nullptr) == started;

        // Three turns more: the screens would match to the last pip if the
        // two sequences were the same.
        for (PtyRun* run : {&first, &second}) run->type("\r1\r\r2\r\r3\r");
        for (PtyRun* run : {&first, &second})
            ASSERT_TRUE(run->waitUntil([](const Emulator& e) {
                return e.text(8, 16, 3) != U"   " && e.text(24, 20, 2) == U"  " && diceShown(e);
            }));
        EXPECT_TRUE(sheetAndDice(first.screen()) != sheetAndDice(second.screen()))
            << "both games threw the same dice";
        if (sameSecond) return;
    }
    FAIL() << "no two games could be started within one second";
}

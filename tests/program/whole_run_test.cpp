// Whole runs of the program as players live them: a game from the first key
// to the ranking, and the ranking still there when the program starts again.

#include <gtest/gtest.h>

#include <sstream>

#include "support/files.h"
#include "support/program_driver.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;

namespace {

std::string record(const std::string& name, const std::string& score) {
    std::string r = name;
    r.resize(10, ' ');
    r += score;
    return r;
}

// Ten older entries scoring 110 down to 20.
std::string olderTable() {
    const char* names[] = {"UGO",  "VERA", "WALTER", "XENIA", "YURI",
                           "ZENO", "ADA",  "BICE",   "CARLO", "DORA"};
    std::string bytes;
    for (int i = 0; i < 10; ++i) {
        std::string score = std::to_string(110 - 10 * i);
        score.insert(0, 3 - score.size(), ' ');
        bytes += record(names[i], score);
    }
    return bytes;
}

// Five dice of one face in every turn: each category scores the same for a
// player, so the totals are known: 15 x face + 85, and never the bonus.
int totalWithFace(int face) {
    return 15 * face + 85;
}

}  // namespace

TEST(WholeRun, SixPlayersWhoAllBeatTheTableEnterItAndStayThereForTheNextRun) {
    const std::string names[] = {"ANNA", "BRUNO", "CARLA", "DINO", "ELSA", "FRANCO"};
    const int faces[] = {6, 5, 6, 4, 3, 2};

    std::string saved;
    {
        ProgramDriver driver;
        writeBytes(driver.rankingPath("CHAMPION.YAT"), olderTable() + "TAIL");
        // Players take their turns in the proposed order, categories 1 to 13.
        for (int turn = 0; turn < 13 * 6; ++turn)
            driver.nextDice(std::vector<int>(5, faces[turn % 6]));
        driver.start();
        driver.type("2\r");  // the key leaving the opening starts the answer
        driver.type("x");    // any key but 1 and End starts a game
        driver.type("6\r");
        for (const auto& name : names) driver.type(name + "\r");
        for (int turn = 0; turn < 13 * 6; ++turn)
            driver.type("\r\r" + std::to_string(turn / 6 + 1) + "\r");

        for (int p = 1; p <= 6; ++p) {
            std::ostringstream total;
            total.width(3);
            total << totalWithFace(faces[p - 1]);
            EXPECT_EQ(driver.text(20, 11 * p + 5, 3), total.str()) << "player " << p;
            EXPECT_EQ(driver.text(12, 11 * p + 5, 3), "---") << "player " << p;
        }
        // Players 1 and 3 share the best total and are both highlighted.
        EXPECT_TRUE(driver.cell(20, 16).attribute.blink());
        EXPECT_TRUE(driver.cell(20, 38).attribute.blink());
        EXPECT_FALSE(driver.cell(20, 27).attribute.blink());

        driver.type("\r");
        // Higher totals first, equal totals in player order, the old 1-4 at 7-10.
        const struct {
            const char* name;
            const char* score;
            bool marked;
        } expected[] = {
            {"ANNA", "175", true},   {"CARLA", "175", true}, {"BRUNO", "160", true},
            {"DINO", "145", true},   {"ELSA", "130", true},  {"FRANCO", "115", true},
            {"UGO", "110", false},   {"VERA", "100", false}, {"WALTER", " 90", false},
            {"XENIA", " 80", false},
        };
        std::string table;
        for (int k = 1; k <= 10; ++k) {
            const auto& e = expected[k - 1];
            std::string shownName = e.name;
            shownName.resize(10, ' ');
            EXPECT_EQ(driver.text(2 * k + 3, 29, 10), shownName) << "rank " << k;
            EXPECT_EQ(driver.text(2 * k + 3, 47, 3), e.score) << "rank " << k;
            EXPECT_EQ(driver.cell(2 * k + 3, 29).attribute.foreground() != 11, e.marked)
                << "rank " << k;
            table += record(e.name, e.score);
        }
        // Saved while the ranking waits for Enter; the bytes after the table stay.
        saved = readBytes(driver.rankingPath("CHAMPION.YAT"));
        EXPECT_EQ(saved, table + "TAIL");

        driver.type("\r");
        EXPECT_EQ(driver.text(1, 22, 30), "G I O C O   D E L    P O K E R");
        driver.press(keys::end);
        ASSERT_TRUE(driver.finished());
        EXPECT_EQ(driver.exit()->status, 0);
        EXPECT_EQ(readBytes(driver.rankingPath("CHAMPION.YAT")), saved);
    }

    // The next run reads the same table; nothing is marked any more.
    ProgramDriver next;
    writeBytes(next.rankingPath("CHAMPION.YAT"), saved);
    next.start();
    next.type("2\r");
    next.type("1");
    EXPECT_EQ(next.text(5, 29, 4), "ANNA");
    EXPECT_EQ(next.text(5, 47, 3), "175");
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(next.cell(2 * k + 3, 29).attribute.foreground(), 11);
    next.type("\r");
    EXPECT_EQ(readBytes(next.rankingPath("CHAMPION.YAT")), saved);
}

/*
 * Checks how the totals of a finished game enter the ten-rank table, and how a game is joined to a
 * table that another run has saved meanwhile. The tests fill a GameState with players numbered
 * from 1, call mergeIntoRanking and compare the table left in the state; the last one calls
 * mergeIntoSaved and compares the table it returns. Most expectations go through describe, which
 * turns a table into short strings, so that order, scores and markers are compared together.
 */
#include "rankings/merge.h"

#include <gtest/gtest.h>

#include <vector>

using namespace poker;

namespace {

// One player of a case. The position in the case's list gives the player number, which decides the
// order of equal totals.
struct Player {
    std::string name;
    int total;
};

// An entry as "NAME score", with "*" when it carries the marker of the latest game.
std::vector<std::string> describe(const RankingTable& table) {
    std::vector<std::string> out;
    for (const RankingEntry& entry : table) {
        std::string line = entry.entryName + " " + entry.scoreText;
        // A marker that is neither empty nor the expected byte becomes "?", which no expected list
        // contains, so a wrong marker fails the comparison instead of passing as none.
        if (entry.marker == "\x04")
            line += "*";
        else if (!entry.marker.empty())
            line += "?";
        out.push_back(line);
    }
    return out;
}

// A table left by earlier games, with the markers of the last of them.
RankingTable earlierTable() {
    // Highest first, as a ranking is kept. The two 250s let a case place a new total below several
    // equal ones, and 90 is the score to beat to get in.
    const int scores[kRanks] = {300, 280, 250, 250, 200, 180, 150, 120, 100, 90};
    RankingTable table;
    for (int rank = 1; rank <= kRanks; ++rank) {
        // Three blanks go in front and the last three characters are kept: 90 becomes "   90" and
        // then " 90".
        std::string score = "   ";
        score += std::to_string(scores[rank - 1]);
        std::string name = "R";
        name += std::to_string(rank);
        // Ranks 3, 6 and 9 carry the marker. The name keeps the starting rank, so the expected
        // lists show which record moved where, and a marker left on R3, R6 or R9 shows up as "*".
        table[rank] = {name, score.substr(score.size() - 3), rank % 3 == 0 ? "\x04" : ""};
    }
    return table;
}

// Records of zero bytes in the full field widths, ten for the name and three for the score, with
// no marker.
RankingTable newFileTable() {
    RankingTable table;
    for (RankingEntry& entry : table) entry = {std::string(10, '\0'), std::string(3, '\0'), ""};
    return table;
}

// What describe makes of such an unfilled record; the lengths must match those in newFileTable.
const std::string kEmpty = std::string(10, '\0') + " " + std::string(3, '\0');

}  // namespace

TEST(Merge, PlacesTotalsBelowEqualScoresAndAboveLowerOnes) {
    const struct {
        const char* what;
        RankingTable before;
        std::vector<Player> players;
        std::vector<std::string> after;
    } cases[] = {
        {"a new file: 120 enters at the top, 0 stays out",
         newFileTable(),
         {{"ANNA", 120}, {"BRUNO", 0}},
         {"ANNA 120*", kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty}},
        {"above every entry: all move down, the tenth is gone",
         earlierTable(),
         {{"TOP", 380}},
         {"TOP 380*", "R1 300", "R2 280", "R3 250", "R4 250", "R5 200", "R6 180", "R7 150",
          "R8 120", "R9 100"}},
        {"beats only the tenth: replaces it",
         earlierTable(),
         {{"LAST", 91}},
         {"R1 300", "R2 280", "R3 250", "R4 250", "R5 200", "R6 180", "R7 150", "R8 120", "R9 100",
          "LAST  91*"}},
        {"equal to the tenth: does not enter",
         earlierTable(),
         {{"TIE", 90}},
         {"R1 300", "R2 280", "R3 250", "R4 250", "R5 200", "R6 180", "R7 150", "R8 120", "R9 100",
          "R10  90"}},
        {"equal totals of one game: player order, below the older equal entries",
         earlierTable(),
         {{"P1", 250}, {"P2", 250}},
         {"R1 300", "R2 280", "R3 250", "R4 250", "P1 250*", "P2 250*", "R5 200", "R6 180",
          "R7 150", "R8 120"}},
        {"six players above the table: best first, ties in player order",
         earlierTable(),
         {{"A", 310}, {"B", 350}, {"C", 310}, {"D", 380}, {"E", 301}, {"F", 350}},
         {"D 380*", "B 350*", "F 350*", "A 310*", "C 310*", "E 301*", "R1 300", "R2 280", "R3 250",
          "R4 250"}},
        {"a later player pushes an earlier new entry off the table",
         earlierTable(),
         {{"FIRST", 95}, {"SECOND", 200}},
         {"R1 300", "R2 280", "R3 250", "R4 250", "R5 200", "SECOND 200*", "R6 180", "R7 150",
          "R8 120", "R9 100"}},
        {"no total enters: only the markers go",
         earlierTable(),
         {{"LOW", 12}, {"ZERO", 0}},
         {"R1 300", "R2 280", "R3 250", "R4 250", "R5 200", "R6 180", "R7 150", "R8 120", "R9 100",
          "R10  90"}},
        {"totals are stored right-aligned in three characters",
         newFileTable(),
         {{"ANNA", 5}, {"ABCDEFGHIJ", 380}, {"CARLO", 45}},
         {"ABCDEFGHIJ 380*", "CARLO  45*", "ANNA   5*", kEmpty, kEmpty, kEmpty, kEmpty, kEmpty,
          kEmpty, kEmpty}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameState state;
        state.ranking = c.before;
        state.playerCount = static_cast<int>(c.players.size());
        for (int p = 1; p <= state.playerCount; ++p) {
            // Ranks and players count from 1, the case's vector from 0.
            state.playerNames[p] = c.players[p - 1].name;
            state.partialTotal[p] = c.players[p - 1].total;
        }
        RankingFile file;
        // In the case of FIRST and SECOND, 95 beats only R10's 90 and takes rank 10. Then 200 goes
        // below R5's equal 200 to rank 6, and the entries pushed down drop FIRST off the end.
        mergeIntoRanking(state, file);
        EXPECT_EQ(describe(state.ranking), c.after);
    }
}

TEST(Merge, BlankScoreFieldsCountAsZero) {
    GameState state;
    // Blank scores instead of zero bytes: a total of 0 must not beat them, while 1 must.
    for (RankingEntry& entry : state.ranking) entry = {"VUOTO     ", "   ", ""};
    state.playerCount = 2;
    state.playerNames[1] = "ZERO";
    state.partialTotal[1] = 0;
    state.playerNames[2] = "UNO";
    state.partialTotal[2] = 1;
    RankingFile file;
    mergeIntoRanking(state, file);
    EXPECT_EQ(state.ranking[1].entryName, "UNO");
    EXPECT_EQ(state.ranking[1].scoreText, "  1");
    // Had ZERO entered, it would stand here below UNO. The old entry also keeps its trailing
    // blanks as it moves down.
    EXPECT_EQ(state.ranking[2].entryName, "VUOTO     ");
}

TEST(Merge, TheRankingIsATableOfPeoplePlayingUnaided) {
    const struct {
        const char* what;
        bool hints;
        std::vector<std::string> after;
    } cases[] = {
        {"the program's player stays out, the person enters",
         false,
         {"R1 300", "R2 280", "ANNA 260*", "R3 250", "R4 250", "R5 200", "R6 180", "R7 150",
          "R8 120", "R9 100"}},
        {"with hints nobody enters",
         true,
         {"R1 300", "R2 280", "R3 250", "R4 250", "R5 200", "R6 180", "R7 150", "R8 120", "R9 100",
          "R10  90"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameState state;
        state.ranking = earlierTable();
        state.options = {.computer = true, .hints = c.hints};
        state.playerCount = 2;
        state.playerNames[1] = "COMPUTER";
        // Enough to lead R1's 300 if it counted, so its absence from both expected lists shows
        // that it was left out.
        state.partialTotal[1] = 320;
        state.playedByProgram[1] = true;
        state.playerNames[2] = "ANNA";
        state.partialTotal[2] = 260;
        RankingFile file;
        mergeIntoRanking(state, file);
        EXPECT_EQ(describe(state.ranking), c.after);
    }
}

TEST(Merge, IntoAnotherRunsSaveTheGameJoinsOnceOrTheMarksFollowTheirRecords) {
    // This run's table: its last game put R3, R6 and R9 in (earlierTable's marks).
    const RankingTable ours = earlierTable();
    RankingTable saved = earlierTable();
    // The other run's table starts without markers, so any in the result come from this run's
    // table or from the new game.
    for (RankingEntry& entry : saved) entry.marker.clear();
    // Another run's game: BRUNO above everyone, so each of ours moves down a
    // rank; a second R6 of another score is not ours.
    for (int rank = kRanks; rank > 1; --rank) saved[rank] = saved[rank - 1];
    // After the shift R9 stands at rank 10 and is overwritten below, so one of our marked records
    // is no longer in the saved table.
    saved[1] = {"BRUNO", "350", ""};
    // Same name as our marked R6 but 80 instead of 180: matching by name alone would mark this one
    // too.
    saved[10] = {"R6", " 80", ""};
    GameState game;
    game.playerCount = 1;
    game.playerNames[1] = "ANNA";
    // Fits between R2's 280 and R3's 250. When it joins, the record at rank 10 drops out and ANNA
    // alone is marked, because hers is now the latest game.
    game.partialTotal[1] = 260;

    const struct {
        const char* what;
        bool totalsPending;
        std::vector<std::string> after;
    } cases[] = {
        {"a game no save has written joins the other run's table",
         true,
         {"BRUNO 350", "R1 300", "R2 280", "ANNA 260*", "R3 250", "R4 250", "R5 200", "R6 180",
          "R7 150", "R8 120"}},
        {"without one the table stays, the marks on the same records",
         false,
         {"BRUNO 350", "R1 300", "R2 280", "R3 250*", "R4 250", "R5 200", "R6 180*", "R7 150",
          "R8 120", "R6  80"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases use the same saved table, so the second passes only if the first has not put
        // ANNA into it.
        EXPECT_EQ(describe(mergeIntoSaved(saved, ours, game, c.totalsPending)), c.after);
    }
}

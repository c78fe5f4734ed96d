/*
 * Runs the ranking screen on a driver's thread and checks what it draws, what it saves and which
 * keys end it. Each test puts a table in the game state, starts the driver, then reads screen
 * cells or types keys and asks whether the screen has returned. The file lives in the driver's own
 * directory. Cells, file and flags are read right after a start or a key, so the tests count on
 * the driver coming back only when the game waits again or has ended.
 */
#include "rankings/ranking_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/glyphs.h"
#include "rankings/ranking_file.h"
#include "support/expected_screen.h"
#include "support/files.h"
#include "support/game_state_driver.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;

namespace {

// 1 + 16 + 1 + 11 + 1 columns from column 25.
std::string frameLine(int left, int fill, int middle, int right) {
    // The uprights land on columns 25, 42 and 54: 25 + 1 + 16 = 42, then 42 + 1 + 11 = 54.
    return glyphs({left}) + std::string(16, static_cast<char>(fill)) + glyphs({middle}) +
           std::string(11, static_cast<char>(fill)) + glyphs({right});
}

// Shows the ranking screen over a new SCHIAPPE.YAT holding these entries,
// after a game of `game`'s players and options when one is given.
struct ShownRanking {
    RankingFile file{.name = "SCHIAPPE.YAT"};  // outlives the driver's thread
    GameStateDriver driver;
    bool returned = false;
    // The lambda keeps its own copies of the table and the game, since it can still be waiting for
    // a key after the constructor's arguments are gone. It also holds `this`, so the object must
    // stay where it was built.
    explicit ShownRanking(const RankingTable& entries,
                          const std::optional<GameState>& game = std::nullopt)
        : driver([this, entries, game](GameState& state, Console& console) {
              file.directory = driver.directory();
              loadRanking(state, file, console);
              // Set after the load, so that nothing the load puts in the state can replace the
              // given entries.
              state.ranking = entries;
              if (game) {
                  state.options = game->options;
                  state.playerCount = game->playerCount;
                  state.playedByProgram = game->playedByProgram;
              }
              showRankingScreen(state, file, console, game.has_value());
              // Reached only when the screen returns normally; it stays false while a key is
              // awaited.
              returned = true;
          }) {
        // Started in the body, when every member is initialized: the lambda uses `driver` itself
        // and sets `returned`.
        driver.start();
    }
};

RankingTable sampleTable() {
    RankingTable table;
    table[1] = {"ANNA", "380", ""};
    // The marker picks the entry's color on the screen; the saved bytes do not contain it.
    table[2] = {"NUOVO", "245", "\x04"};
    table[3] = {"ABCDEFGHIJ", " 99", "\x04"};
    table[4] = {"DINO      ", "  5", ""};
    // The counts give real zero bytes, ten and three; a "\0" literal would convert to an empty
    // string.
    for (int rank = 5; rank <= kRanks; ++rank)
        table[rank] = {std::string(10, '\0'), std::string(3, '\0'), ""};
    return table;
}

}  // namespace

TEST(RankingScreen, DrawsTheFramedTableWithTheLatestEntriesInTheirOwnColor) {
    ShownRanking shown(sampleTable());

    Screen expected;
    // Cells that nothing below overwrites must still have this color, blank or not.
    expected.fill(color(Color::lightGreen, Color::black));
    auto put = [&](int row, int column, std::string_view text, Attribute attribute) {
        for (char ch : text)
            expected.at(row, column++) = Cell{static_cast<std::uint8_t>(ch), attribute};
    };
    const Attribute frame = color(Color::lightRed, Color::black);
    put(1, 25, " C  L  A  S  S  I  F  I  C  A ", color(Color::yellow, Color::black));
    put(2, 25, frameLine(218, 196, 194, 191), frame);
    put(3, 25, glyphs({179}) + " NOME GIOCATORE " + glyphs({179}) + " PUNTEGGIO " + glyphs({179}),
        frame);
    // Rank k has its rule on row 2k + 2 and its entry on row 2k + 3: rows 4 and 5 for rank 1, 22
    // and 23 for rank 10.
    for (int k = 1; k <= kRanks; ++k) {
        std::string number = k < 10 ? " " : "";
        number += std::to_string(k);
        put(2 * k + 3, 23, number, frame);
        put(2 * k + 2, 25, frameLine(195, 196, 197, 180), frame);
        put(2 * k + 3, 25, frameLine(179, ' ', 179, 179), frame);
    }
    put(24, 25, frameLine(192, 196, 193, 217), frame);
    const RankingTable table = sampleTable();
    for (int k = 1; k <= kRanks; ++k) {
        const Attribute entry =
            color(table[k].marker.empty() ? Color::lightCyan : Color::yellow, Color::black);
        // Put over the frame's blanks, and only as far as the text goes: ANNA recolors columns 29
        // to 32, and the rest of the field keeps the frame's color. Unused ranks put zero bytes
        // here, not spaces.
        put(2 * k + 3, 29, table[k].entryName, entry);
        put(2 * k + 3, 47, table[k].scoreText, entry);
    }
    // Thirteen cells, columns 33 to 45, which leaves 46 to 80 for the line tested below.
    put(25, 33, " PREMERE " + glyphs({17, 196, 217}) + " ", color(Color::green, Color::black));

    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column)
            ASSERT_EQ(shown.driver.cell(row, column), expected.at(row, column))
                << row << "," << column;
    EXPECT_FALSE(shown.driver.screen().cursorVisible);
}

TEST(RankingScreen, AfterAGameWhoseTotalsStayedOutALineBesideThePromptSaysWhy) {
    const auto game = [](PlayOptions options, std::vector<bool> computers) {
        GameState state;
        state.options = options;
        state.playerCount = static_cast<int>(computers.size());
        // Players count from 1, the vector from 0: {true, false, true} makes players 1 and 3 the
        // program's.
        for (int p = 1; p <= state.playerCount; ++p) state.playedByProgram[p] = computers[p - 1];
        return state;
    };
    // Hints win over computers, and the number of computer players chooses singular or plural. The
    // computer option alone gives no line, as the case with two people shows.
    const struct {
        const char* what;
        std::optional<GameState> game;
        std::string line;  // columns 46-80 of the bottom row
    } cases[] = {
        {"a COMPUTER", game({.computer = true}, {false, true}), "Il COMPUTER non va in classifica"},
        {"two", game({.computer = true}, {true, false, true}),
         "I COMPUTER non vanno in classifica"},
        {"hints", game({.hints = true}, {false}), "Suggerimenti: fuori classifica"},
        {"hints and a COMPUTER", game({.computer = true, .hints = true}, {true, false}),
         "Suggerimenti: fuori classifica"},
        {"people alone", game({.computer = true}, {false, false}), ""},
        {"shown from the start screen", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShownRanking shown(sampleTable(), c.game);
        std::string line = c.line;
        // Padded to the full width, so the comparison also proves that nothing follows the text,
        // or that the area is blank when no line is due.
        line.resize(35, ' ');
        EXPECT_EQ(shown.driver.text(25, 46, 35), line);
        EXPECT_EQ(shown.driver.text(25, 33, 13), poker::kEnterPrompt);
        if (!c.line.empty()) {
            EXPECT_EQ(shown.driver.cell(25, 46).attribute, color(Color::white, Color::black));
        }
        shown.driver.type("\r");
        EXPECT_TRUE(shown.returned);
        // Gone with the prompt.
        EXPECT_EQ(shown.driver.text(25, 46, 35), std::string(35, ' '));
    }
}

TEST(RankingScreen, IsSavedWhileItWaitsAndOnlyEnterLeavesIt) {
    ShownRanking shown(sampleTable());
    const auto file = shown.driver.rankingPath("SCHIAPPE.YAT");
    // Read before any key is typed, so the save cannot depend on Enter. Names are padded to ten
    // bytes and scores to three; the six unused ranks give 6 * 13 = 78 zero bytes.
    EXPECT_EQ(readBytes(file),
              "ANNA      380NUOVO     245ABCDEFGHIJ 99DINO        5" + std::string(78, '\0'));

    // Near misses for Enter: a line feed, and an extended key with 13, the code of "\r". End is
    // ignored here too, though it leaves the screen after a failed save.
    shown.driver.press(
        {keys::end, "\x1b", keys::up, keys::left, "a", "\n", " ", keys::extended(13)});
    EXPECT_FALSE(shown.returned);
    EXPECT_EQ(shown.driver.text(25, 33, 9), " PREMERE ");

    shown.driver.type("\r");
    ASSERT_TRUE(shown.returned);
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column)
            ASSERT_EQ(shown.driver.cell(row, column),
                      (Cell{' ', color(Color::white, Color::black)}))
                << row << "," << column;
}

// A save that fails ends the program, once the players have seen their table
// and why on its bottom row; only Enter or End goes on.
TEST(RankingScreen, ASaveThatFailsShowsWhyUnderTheTableUntilEnterOrEnd) {
    for (const std::string& leave : {keys::enter, keys::end}) {
        SCOPED_TRACE(leave == keys::enter ? "Enter" : "End");
        RankingFile file{.name = "SCHIAPPE.YAT"};
        GameStateDriver driver([&](GameState& state, Console& console) {
            file.directory = driver.directory();
            loadRanking(state, file, console);
            state.ranking = sampleTable();
            showRankingScreen(state, file, console);
        });
        // Every write to /dev/full fails for lack of space, while reads succeed, so the load
        // passes and the save fails. The link must exist before the driver starts.
        std::filesystem::create_symlink("/dev/full", driver.rankingPath("SCHIAPPE.YAT"));
        driver.start();

        const std::string said = "Disco pieno: SCHIAPPE.YAT (disco pieno)";
        EXPECT_EQ(driver.text(25, 1, 52), said + " PREMERE " + glyphs({17, 196, 217}) + " ");
        EXPECT_EQ(driver.cell(25, 1).attribute, color(Color::lightRed, Color::black));
        // The message takes columns 1 to 39 and the prompt starts with a space at 40, so this is
        // the P of PREMERE.
        EXPECT_EQ(driver.cell(25, static_cast<int>(said.size()) + 2).attribute,
                  color(Color::green, Color::black));
        EXPECT_EQ(driver.text(5, 29, 4), "ANNA");
        driver.press({"\x1b", keys::up, "a", " "});
        EXPECT_FALSE(driver.finished());

        driver.press(leave);
        ASSERT_TRUE(driver.finished());
        // Asserted before the dereferences below, which need a recorded exit.
        ASSERT_TRUE(driver.exit());
        EXPECT_EQ(driver.exit()->kind, ProgramExit::Kind::fatal);
        EXPECT_EQ(driver.exit()->message, "Disco pieno");
        EXPECT_EQ(driver.row(25), std::string(80, ' ')) << "room for the message's line";
        EXPECT_EQ(driver.text(1, 25, 30), " C  L  A  S  S  I  F  I  C  A ");
    }
}

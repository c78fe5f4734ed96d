#include "play/players.h"

#include <optional>
#include <string>
#include <string_view>

#include "console/model/numbers.h"
#include "game/colors.h"
#include "game/field_editor.h"
#include "strategy/weaker_play.h"

namespace poker {

using console::Color;

namespace {

// The start screen's question line, painted back to the screen's blue.
constexpr Pen kQuestionLinePen{Color::lightBlue, kBlueBackground};
constexpr Pen kCountPen{Color::lightRed, Color::black};
constexpr Pen kNamePen{Color::lightCyan, Color::black};

void askPlayerCount(GameState& state, console::Console& console) {
    setPen(console, kCountPen);
    console.locate(4, 3);
    console.print("Quanti giocatori? ( Max 6) : ");

    FieldRequest request{.fieldRow = 4, .fieldColumn = 32, .limitText = "6", .fieldText = " "};
    editUntilAccepted(console, request, [&](const FieldRequest& field) {
        // The editor already refused anything above 6; nobody is not a count.
        const float count = model::valueOf(field.fieldText);
        if (count == 0) return false;
        state.playerCount = model::roundHalfEven(count);
        return true;
    });
}

void askName(GameState& state, console::Console& console, int player) {
    const int row = 2 * player + 5;
    setPen(console, kNamePen);
    console.locate(row, 3);
    console.print("GIOCATORE n.");
    console.printNumber(static_cast<float>(player));
    console.print(":");

    FieldRequest request{.fieldRow = row,
                         .fieldColumn = 20,
                         .limitText = "9999999999",
                         .kind = FieldKind::text,
                         .fieldText = std::string(10, ' ')};
    editUntilAccepted(console, request, [&](const FieldRequest& field) {
        const auto last = field.fieldText.find_last_not_of(' ');
        if (last == std::string::npos) return false;
        // Leading blanks are the player's own choice and stay in the name.
        state.playerNames[player] = field.fieldText.substr(0, last + 1);
        return true;
    });
}

// The level of a name of the program's player: COMPUTER plays the best
// game (0), COMPUTER1 to COMPUTER3 less well; none for a person's name.
// Whatever case it is typed in (of the plain letters: the locale has no
// say); blanks before it make another name.
std::optional<int> computerLevelOf(const std::string& name) {
    constexpr std::string_view kComputer = "COMPUTER";
    if (name.size() < kComputer.size() || name.size() > kComputer.size() + 1) return std::nullopt;
    for (std::size_t i = 0; i < kComputer.size(); ++i) {
        const char upper =
            name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 32) : name[i];
        if (upper != kComputer[i]) return std::nullopt;
    }
    if (name.size() == kComputer.size()) return 0;
    const int level = name.back() - '0';
    if (level < 1 || level > strategy::kWeakerLevels) return std::nullopt;
    return level;
}

}  // namespace

void enterPlayers(GameState& state, console::Console& console) {
    // The start screen's question has already been erased in black; paint it
    // back to the blue of the rest of that screen.
    console.locate(12, 12);
    setPen(console, kQuestionLinePen);
    console.spaces(66);

    askPlayerCount(state, console);
    for (int player = 1; player <= state.playerCount; ++player) {
        askName(state, console, player);
        const std::optional<int> level =
            state.options.computer ? computerLevelOf(state.playerNames[player]) : std::nullopt;
        state.playedByProgram[player] = level.has_value();
        state.weakerLevel[player] = level.value_or(0);
    }

    console.setCursorVisible(false);
}

}  // namespace poker

#include "play/players.h"

#include <string>
#include <string_view>

#include "console/model/numbers.h"
#include "game/colors.h"
#include "game/field_editor.h"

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

// Whatever case it is typed in (of the plain letters: the locale has no say);
// blanks before it make another name.
bool namesTheComputer(const std::string& name) {
    constexpr std::string_view kComputer = "COMPUTER";
    if (name.size() != kComputer.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char upper =
            name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 32) : name[i];
        if (upper != kComputer[i]) return false;
    }
    return true;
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
        state.playedByProgram[player] =
            state.options.computer && namesTheComputer(state.playerNames[player]);
    }

    console.setCursorVisible(false);
}

}  // namespace poker

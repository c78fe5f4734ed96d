#include "play/review_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/colors.h"
#include "game/glyphs.h"
#include "game/tables.h"
#include "play/score_sheet.h"

namespace poker {

using console::Color;

namespace {

constexpr char kTitle[] = "A N A L I S I   D E L L A   P A R T I T A";
constexpr int kTitleRow = 1;
// Row 2 stays blank on both pages: the row a window of 24 rows leaves out.

// The table: the labels in the first 20 columns, then a column a player, the
// name centred in its first ten as on the score sheet; up to five players
// have a blank column between them, six fill the row.
constexpr int kLabelColumns = 20;
constexpr int kNameRow = 4;
// Where a name goes that would touch the one before it.
constexpr int kRaisedNameRow = 3;
constexpr int kFirstFigureRow = 5;
constexpr int playerColumn(int player, int players) {
    const int width = players < kMaxPlayers ? 11 : 10;
    return kLabelColumns + 1 + width * (player - 1);
}
// Figures end here in the player's ten columns, under the middle of the name.
constexpr int kFigureEnd = 7;

// The chart: expectations after turns 0-13, bottom row kChartBottom, a
// column every five from kChartLeft, the scale's numbers left of the axis.
constexpr int kCaptionRow = 11;
constexpr int kChartTop = 12;
constexpr int kChartBottom = 22;
constexpr int kAxisColumn = 5;
constexpr int kChartLeft = 8;
constexpr int kTurnColumns = 5;
constexpr int turnColumn(int turn) {
    return kChartLeft + kTurnColumns * turn;
}

constexpr int kPromptRow = 25;
constexpr int kPromptColumn = 33;

// Each player's own pen: the number, the name, the line of the chart.
constexpr Pen kPlayerPens[kMaxPlayers] = {
    {Color::lightCyan, Color::black},    {Color::yellow, Color::black},
    {Color::lightMagenta, Color::black}, {Color::lightRed, Color::black},
    {Color::lightBlue, Color::black},    {Color::lightGreen, Color::black}};
const Pen& playerPen(int player) {
    return kPlayerPens[player - 1];
}
constexpr Pen kPaperPen{Color::white, Color::black};
constexpr Pen kTitlePen{Color::yellow, Color::black};
// The rows' labels, the scale's numbers and the turns under the chart.
constexpr Pen kLabelPen{Color::white, Color::black};
constexpr Pen kFigurePen{Color::brightWhite, Color::black};
constexpr Pen kAxisPen{Color::gray, Color::black};
constexpr Pen kEnterPromptPen{Color::green, Color::black};

constexpr char kPoint = '\xFE';  // ■, where a turn ends
constexpr char kTrace = '\xFA';  // ·, between two turns

// One decimal; a value that shows as zero shows no minus.
std::string oneDecimal(double value, bool signedAlways = false) {
    const double shown = std::round(value * 10) / 10;
    char text[16];
    std::snprintf(text, sizeof text, signedAlways ? "%+.1f" : "%.1f", shown == 0 ? 0.0 : shown);
    return text;
}

std::string countOf(int part, int whole) {
    return std::to_string(part) + "/" + std::to_string(whole);
}

std::string diceText(const strategy::Dice& dice) {
    std::string text;
    for (int face : dice) {
        if (!text.empty()) text += ' ';
        text += static_cast<char>('0' + face);
    }
    return text;
}

std::string dieNumbers(int mask) {
    std::string text;
    for (int die = 0; die < kDice; ++die) {
        if (!(mask >> die & 1)) continue;
        if (!text.empty()) text += ' ';
        text += static_cast<char>('1' + die);
    }
    return text;
}

// The category as the sheet labels it, without its padding: "12 D.COPPIA", "4".
std::string categoryName(int category) {
    std::string label = categoryLabels[category];
    label.erase(0, label.find_first_not_of(' '));
    label.erase(label.find_last_not_of(' ') + 1);
    return label;
}

void printAt(console::Console& console, int row, int column, const std::string& text) {
    console.locate(row, column);
    console.print(text);
}

// The title, the prompt and a blank black screen between them.
void beginPage(console::Console& console) {
    console.setCursorVisible(false);
    setPen(console, kPaperPen);
    console.clearScreen();
    setPen(console, kTitlePen);
    printAt(console, kTitleRow, (model::kColumns - static_cast<int>(sizeof kTitle - 1)) / 2 + 1,
            kTitle);
}

void endPage(console::Console& console) {
    setPen(console, kEnterPromptPen);
    printAt(console, kPromptRow, kPromptColumn, kEnterPrompt);
    setPen(console, kPaperPen);
    console.waitForEnter();
}

void drawTable(const GameState& state, console::Console& console,
               const std::vector<PlayerReview>& reviews) {
    const int players = state.playerCount;
    const auto rightAligned = [&](int row, int player, const std::string& text, int end) {
        printAt(console, row,
                playerColumn(player, players) + end - static_cast<int>(text.size()) + 1, text);
    };
    int endOfLastName = 0;  // on the names' row
    for (int p = 1; p <= players; ++p) {
        const std::string& name = state.playerNames[p];
        const int length = static_cast<int>(name.size());
        // Where the score sheet puts the name in the player's ten columns.
        const int column = playerColumn(p, players) + nameColumn(p, length) - (ruleColumn(p) + 1);
        // Two long names side by side would read as one.
        const bool raised = column <= endOfLastName + 1;
        if (!raised) endOfLastName = column + length - 1;
        setPen(console, playerPen(p));
        printAt(console, raised ? kRaisedNameRow : kNameRow, column, name);
    }
    struct Row {
        const char* label;
        std::string (*figure)(const PlayerReview&);
        int end;
    };
    static const Row rows[] = {
        // The total's units stand under those of the figures with a decimal.
        {"Totale", [](const PlayerReview& r) { return std::to_string(r.total); }, kFigureEnd - 2},
        {"Atteso", [](const PlayerReview& r) { return oneDecimal(r.expectedAtStart); }, kFigureEnd},
        {"Fortuna", [](const PlayerReview& r) { return oneDecimal(r.luck, true); }, kFigureEnd},
        {"Punti persi", [](const PlayerReview& r) { return oneDecimal(r.givenUp); }, kFigureEnd},
        {"Scelte migliori",
         [](const PlayerReview& r) { return countOf(r.bestDecisions, r.decisions); }, kFigureEnd},
    };
    int row = kFirstFigureRow;
    for (const Row& line : rows) {
        setPen(console, kLabelPen);
        printAt(console, row, 1, line.label);
        setPen(console, kFigurePen);
        for (int p = 1; p <= players; ++p)
            rightAligned(row, p, line.figure(reviews[p - 1]), line.end);
        ++row;
    }
    if (!state.options.hints) return;
    setPen(console, kLabelPen);
    printAt(console, row, 1, "Suggerimenti seguiti");
    setPen(console, kFigurePen);
    // Hints are for people; the program's players get none.
    for (int p = 1; p <= players; ++p)
        if (!state.playedByProgram[p])
            rightAligned(row, p,
                         countOf(reviews[p - 1].suggestionsFollowed, reviews[p - 1].decisions),
                         kFigureEnd);
}

// The points a row of the chart stands for, and the value of its bottom row:
// round numbers, and room for every value in as few points a row as can be.
struct Scale {
    int step = 1;
    int bottom = 0;
    int rowOf(double value) const {
        return kChartBottom - static_cast<int>(std::lround((value - bottom) / step));
    }
};

Scale scaleFor(const std::vector<PlayerReview>& reviews) {
    double low = reviews.front().expectation.front();
    double high = low;
    for (const PlayerReview& review : reviews)
        for (double value : review.expectation) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    constexpr int kRows = kChartBottom - kChartTop;
    Scale scale;
    for (int step : {1, 2, 5, 10, 20, 25, 50}) {
        scale.step = step;
        scale.bottom = static_cast<int>(std::floor(low / step)) * step;
        if (scale.bottom + kRows * step >= high) break;
    }
    return scale;
}

void drawChart(const GameState& state, console::Console& console,
               const std::vector<PlayerReview>& reviews) {
    const Scale scale = scaleFor(reviews);
    setPen(console, kLabelPen);
    printAt(console, kCaptionRow, 1, "punti");
    printAt(console, kCaptionRow, kChartLeft,
            "Atteso dopo ogni turno, nel colore di ciascun giocatore");
    for (int row = kChartTop; row <= kChartBottom; ++row) {
        // Every other row is labelled, the one of the rounder number.
        const int points = scale.bottom + (kChartBottom - row) * scale.step;
        const bool labelled = points % (2 * scale.step) == 0;
        if (labelled) {
            const std::string value = std::to_string(points);
            setPen(console, kLabelPen);
            printAt(console, row, kAxisColumn - 1 - static_cast<int>(value.size()), value);
        }
        setPen(console, kAxisPen);
        printAt(console, row, kAxisColumn,
                std::string(1, labelled ? glyph::teeLeft : glyph::vertical));
    }
    setPen(console, kAxisPen);
    std::string axis(1, glyph::bottomLeft);
    for (int column = kAxisColumn + 1; column <= turnColumn(kSheetCategories) + 2; ++column)
        axis += (column - kChartLeft) % kTurnColumns == 0 && column >= kChartLeft
                    ? glyph::teeUp
                    : glyph::horizontal;
    printAt(console, kChartBottom + 1, kAxisColumn, axis);
    setPen(console, kLabelPen);
    for (int turn = 0; turn <= kSheetCategories; ++turn) {
        const std::string number = std::to_string(turn);
        printAt(console, kChartBottom + 2, turnColumn(turn) - static_cast<int>(number.size()) + 1,
                number);
    }
    printAt(console, kChartBottom + 2, turnColumn(kSheetCategories) + 3, "turno");

    // The traces first, then the turns' points over them; where players
    // meet, the later one shows.
    for (int p = 1; p <= state.playerCount; ++p) {
        const auto& values = reviews[p - 1].expectation;
        setPen(console, playerPen(p));
        for (int turn = 0; turn < kSheetCategories; ++turn)
            for (int step = 1; step < kTurnColumns; ++step) {
                const double value =
                    values[turn] + (values[turn + 1] - values[turn]) * step / kTurnColumns;
                printAt(console, scale.rowOf(value), turnColumn(turn) + step,
                        std::string(1, kTrace));
            }
    }
    for (int p = 1; p <= state.playerCount; ++p) {
        const auto& values = reviews[p - 1].expectation;
        setPen(console, playerPen(p));
        for (int turn = 0; turn <= kSheetCategories; ++turn)
            printAt(console, scale.rowOf(values[turn]), turnColumn(turn), std::string(1, kPoint));
    }
}

void drawCostliest(const GameState& state, console::Console& console,
                   const std::vector<PlayerReview>& reviews) {
    setPen(console, kTitlePen);
    printAt(console, 3, 1, "Le scelte che sono costate di pi\x97");
    // Three for a game of one or two, else each player's costliest.
    const std::size_t shown = state.playerCount <= 2 ? kCostliest : 1;
    int row = 5;
    for (int p = 1; p <= state.playerCount; ++p) {
        const PlayerReview& review = reviews[p - 1];
        setPen(console, playerPen(p));
        printAt(console, row++, 1, state.playerNames[p]);
        setPen(console, kFigurePen);
        if (review.costliest.empty()) printAt(console, row++, 3, "Tutte le scelte migliori");
        for (std::size_t k = 0; k < review.costliest.size() && k < shown; ++k)
            printAt(console, row++, 3, decisionText(review.costliest[k]));
        ++row;
    }
}

}  // namespace

std::string decisionText(const Decision& decision) {
    std::string text = "Turno " + std::to_string(decision.turn) + ": " + diceText(decision.dice);
    if (decision.isCategory) {
        text += ", scelto " + categoryName(decision.chosen);
        text += "; meglio " + categoryName(decision.best);
    } else {
        text +=
            decision.chosen == 0 ? ", tenuti tutti" : ", rilanciati " + dieNumbers(decision.chosen);
        text += decision.best == 0 ? "; meglio tenerli tutti"
                                   : "; meglio rilanciare " + dieNumbers(decision.best);
    }
    return text + ": -" + oneDecimal(decision.givenUp);
}

void showReview(const GameState& state, console::Console& console,
                const std::vector<PlayerReview>& reviews) {
    beginPage(console);
    drawTable(state, console, reviews);
    drawChart(state, console, reviews);
    endPage(console);

    beginPage(console);
    drawCostliest(state, console, reviews);
    endPage(console);
    console.clearScreen();
}

}  // namespace poker

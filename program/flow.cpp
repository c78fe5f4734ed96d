#include "program/flow.h"

#include <exception>
#include <string>
#include <string_view>

#include "console/sound/tune.h"
#include "game/colors.h"
#include "game/start_screen.h"
#include "play/advice.h"
#include "play/game.h"
#include "rankings/merge.h"
#include "rankings/ranking_file.h"
#include "rankings/ranking_screen.h"

namespace poker {

using console::Color;

namespace {

struct TitleLetter {
    char letter;
    int column;
    Color foreground;
};
// Spelled on row 12 as a group of three and a group of five, each letter in
// its own colour on the red screen.
constexpr TitleLetter kTitleLetters[] = {
    {'M', 30, Color::yellow},    {'O', 31, Color::lightBlue}, {'R', 32, Color::green},
    {'B', 36, Color::magenta},   {'I', 37, Color::lightRed},  {'D', 38, Color::white},
    {'O', 39, Color::lightCyan}, {'R', 40, Color::yellow},
};

constexpr Pen kOpeningPaperPen{Color::black, Color::red};
constexpr Pen kOpeningPromptPen{Color::yellow, Color::red};
constexpr Pen kCreditsPen{Color::yellow, kBlueBackground};

// The invented maker's lines: nobody answers at this address or number.
constexpr std::string_view kMakerLine =
    "TIRUMO SOFTWARE S.N.C. DI GASPARE E NUNZIA TIRUMO - TEL. (000) 555 0173";
constexpr std::string_view kAddressLine = "VIA DEI BUSSOLOTTI 13 - 99099 CASTELDADO SUL LAGO (ZZ)";

// Plays every note to the end before returning; a note sounds for 7/8 of its
// length and is silent for the rest.
void playTune(console::Console& console, std::string_view text) {
    console.playTune(sound::parseTune(text));
}

}  // namespace

void openingScreen(console::Console& console) {
    console.setCursorVisible(false);
    setPen(console, kOpeningPaperPen);
    console.clearScreen();
    for (const TitleLetter& title : kTitleLetters) {
        console.locate(12, title.column);
        setPen(console, {title.foreground, kOpeningPaperPen.background});
        console.printLine(std::string(1, title.letter));
        console.pause(1);
    }
    playTune(console, kOpeningTune);
    console.pause(1);
    setPen(console, kOpeningPromptPen);
    console.locate(17, 20);
    console.print("premere un tasto per continuare");
    // The key stays queued: it is the first key the credits question reads.
    console.waitForKeyPress();
    console.clearScreen();
}

void creditsScreen(GameState& state, RankingFile& rankingFile, console::Console& console) {
    std::string answer;
    for (;;) {
        console.setCursorVisible(false);
        setPen(console, kCreditsPen);
        console.clearScreen();
        console.locate(5, 8);
        console.printLine("QUESTO PROGRAMMA E' STATO CREATO E PROGETTATO DALL'TIRUMO SOFTWARE");
        console.locate(11, 3);
        console.print(kAddressLine);
        console.locate(7, 1);
        console.printLine(
            "PER AVERE ULTERIORI INFORMAZIONI CONTATTARE IL PRESIDENTE DELL'TIRUMO SOFTWARE");
        console.locate(9, 8);
        console.printLine(kMakerLine);
        console.locate(13, 20);
        console.printLine("SCHIAPPE (1) o CAMPIONI (2) ?");
        answer = console.readLine();
        if (answer == "1" || answer == "2") break;
        console.beep();
    }
    rankingFile.name = answer == "1" ? "SCHIAPPE.YAT" : "CHAMPION.YAT";
    loadRanking(state, rankingFile, console);
}

console::ProgramExit internalError(std::string_view what) {
    std::string message = "poker: internal error: ";
    message += what;
    return console::ProgramExit{console::ProgramExit::Kind::fatal, 1, message, 0};
}

namespace {

// How the run ended, for what unwound out of it: our own ways out as they
// are, a failure of the platform (the terminal lost, say) as a fatal error.
// Anything else is none of ours and goes on up.
console::ProgramExit exitFor(const std::exception_ptr& thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const console::ProgramExit& exit) {
        return exit;
    } catch (const std::exception& failure) {
        return internalError(failure.what());
    }
}

}  // namespace

console::ProgramExit runProgram(GameState& state, RankingFile& rankingFile,
                                console::Console& console) {
    try {
        // The strategy is worked out in the waits from here to the first turn.
        if (state.options.computer || state.options.hints || state.options.review)
            prepareStrategy(state, console);
        openingScreen(console);
        creditsScreen(state, rankingFile, console);
        // The only loop of the program: every game and every look at the
        // ranking comes back here, so a long evening never deepens the stack.
        for (;;) {
            if (startScreen(state, console) == StartChoice::ranking) {
                showRankingScreen(state, rankingFile, console);
            } else {
                playGame(state, console);
                mergeIntoRanking(state, rankingFile);
                showRankingScreen(state, rankingFile, console, true);
            }
        }
    } catch (...) {
        // Every way out passes here once, whatever it is. The file was last
        // written by the ranking screen; closing it writes nothing.
        closeRanking(rankingFile);
        console::ProgramExit exit = exitFor(std::current_exception());
        // The orderly end leaves the screen cleared, and sends the clear
        // even though nothing waits on it any more: a terminal without an
        // alternate screen (GNU screen, tmux told so) would keep the last
        // frame under the shell's next line. The other ways out keep what
        // was last shown, and what follows it (the message, or the shell's
        // prompt) starts on a row of its own below it.
        if (exit.kind == console::ProgramExit::Kind::orderly) {
            console.clearScreen();
            console.show();
        } else {
            console.showLast(static_cast<int>(console::messageLines(exit).size()));
        }
        return exit;
    }
}

}  // namespace poker

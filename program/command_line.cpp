/*
 * Turns the argument list into either the options to play with or a finished text with its exit
 * status; it prints nothing itself, so the caller does the output. One table pairs each option's
 * spelling with the PlayOptions member it sets, and both the parsing and the wording of a refusal
 * look arguments up there. The checks run from the commonest case down: all options of play, then
 * a lone --version or --help, then refusal. The usage and help texts are written out separately
 * from the table, so a new option needs its row and its lines in both.
 */
#include "program/command_line.h"

#include <algorithm>
#include <utility>

namespace poker {

namespace {

constexpr std::string_view kUsage =
    "Uso: poker [--computer] [--hints] [--review] [--undo] | --help | --version\n";

// The keys, in the game's language, as the README's Keys and both manual
// pages (docs/man/poker.6.in, docs/man/it/poker.6.in) describe them: a change
// to one is made to all four. Plain UTF-8: this goes to the shell's terminal,
// not through the game's screen.
constexpr std::string_view kHelp =
    "\n"
    "Il gioco dei cinque dadi per uno a sei giocatori alla stessa tastiera, in\n"
    "italiano, su uno schermo di testo a colori di 80x25. Senza argomenti, o con\n"
    "le sole opzioni, parte il gioco, che vuole un terminale.\n"
    "\n"
    "Tasti:\n"
    "  apertura          un tasto qualsiasi continua\n"
    "  crediti           1 SCHIAPPE, 2 CAMPIONI, poi Invio\n"
    "  schermo iniziale  1 mostra la classifica, End esce, ogni altro tasto gioca\n"
    "  campi             si scrive sopra il campo; Sinistra e Destra spostano;\n"
    "                    Backspace cancella dal cursore alla fine; Invio o Tab\n"
    "                    confermano; Maiusc+Tab nel campo della categoria torna ai\n"
    "                    dadi; End esce\n"
    "  campo dei dadi    i numeri (1-5) dei dadi da rilanciare, o niente per tenerli\n"
    "  fine, classifica  Invio continua; se non si salva, Invio o End escono\n"
    "  con --undo        Esc nel primo campo del turno dopo riprende il punteggio\n"
    "  con --computer    nel suo turno Invio lo fa giocare subito\n"
    "  Ctrl+C interrompe subito, Ctrl+Z sospende.\n"
    "\n"
    "Opzioni, anche insieme:\n"
    "  --computer  chi si chiama COMPUTER lo gioca il programma, al meglio, e\n"
    "              COMPUTER1, COMPUTER2, COMPUTER3 peggio (1 il più debole)\n"
    "  --hints     i campi dei dadi e della categoria si aprono con la risposta\n"
    "              migliore, in grigio: Invio la prende, il primo tasto scritto\n"
    "              la sostituisce\n"
    "  --review    dopo la partita: fortuna, bravura e le scelte costate di più\n"
    "  --undo      Esc, prima di ogni altro tasto del turno dopo, riprende l'ultimo\n"
    "              punteggio: di nuovo il campo della categoria, gli stessi dadi;\n"
    "              una volta per turno; non del COMPUTER, non l'ultimo della partita\n"
    "\n"
    "Le classifiche dei dieci migliori stanno nella cartella da cui si avvia il\n"
    "gioco: SCHIAPPE.YAT per i principianti, CHAMPION.YAT per gli esperti. Non vi\n"
    "entrano il COMPUTER e le partite con i suggerimenti.\n";

// The options of play, each with what it turns on.
constexpr std::pair<std::string_view, bool PlayOptions::*> kPlayOptions[] = {
    {"--computer", &PlayOptions::computer},
    {"--hints", &PlayOptions::hints},
    {"--review", &PlayOptions::review},
    {"--undo", &PlayOptions::undo},
};

// What the option of play `argument` turns on, or nullptr.
bool PlayOptions::*playOption(std::string_view argument) {
    // The whole argument has to match: "--hint" or "--hints=1" finds no row.
    for (const auto& [name, field] : kPlayOptions)
        if (name == argument) return field;
    return nullptr;
}

std::string versionLine(std::string_view version) {
    std::string line = "poker (Gioco del Poker) ";
    line += version;
    line += '\n';
    return line;
}

}  // namespace

std::variant<PlayOptions, CommandLineAnswer> readCommandLine(
    const std::vector<std::string_view>& arguments, std::string_view version,
    std::string_view manual) {
    PlayOptions options;
    // Testing an argument also switches its option on. A list such as "--hints --foo" leaves hints
    // set before the test fails, which does no harm because every return below drops `options`.
    const auto isOption = [&](std::string_view a) {
        const auto option = playOption(a);
        if (option) options.*option = true;
        return option != nullptr;
    };
    // With no arguments all_of is true, so a bare "poker" plays with the options untouched. Order
    // doesn't matter, and a repeated option just sets the same member again.
    if (std::all_of(arguments.begin(), arguments.end(), isOption)) return options;
    // The list can't be empty here, as the line above has already returned for that.
    if (arguments.size() == 1 && arguments[0] == "--version")
        return CommandLineAnswer{versionLine(version), false, 0};
    if (arguments.size() == 1 && arguments[0] == "--help") {
        // Each piece brings its own line ends, so they are joined without separators.
        std::string text = versionLine(version);
        text += kUsage;
        text += kHelp;
        text += manual;
        return CommandLineAnswer{text, false, 0};
    }
    std::string refusal = "poker: ";
    const auto known = [](std::string_view a) {
        return a == "--help" || a == "--version" || playOption(a) != nullptr;
    };
    // Only the first unknown argument is named: "--help --foo --bar" complains of --foo. "--help
    // --hints" has none unknown and gets the other message.
    const auto unknown = std::find_if_not(arguments.begin(), arguments.end(), known);
    if (unknown != arguments.end()) {
        refusal += "argomento sconosciuto: ";
        refusal += *unknown;
    } else {
        // --help or --version with anything else.
        refusal += "un argomento alla volta";
    }
    refusal += '\n';
    refusal += kUsage;
    // Status 2 lets a calling script tell a refusal from the answers that were asked for, which
    // give 0.
    return CommandLineAnswer{refusal, true, 2};
}

}  // namespace poker

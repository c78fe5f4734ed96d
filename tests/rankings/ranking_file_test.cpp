#include "rankings/ranking_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/start_screen.h"
#include "rankings/locked_table.h"
#include "rankings/merge.h"
#include "rankings/ranking_screen.h"
#include "support/files.h"
#include "support/game_state_driver.h"
#include "support/reachable_place.h"
#include "support/scripted_backend.h"
#include "support/temporary_directory.h"

using namespace poker;
using namespace poker::model;
using namespace poker::console;

namespace {

namespace fs = std::filesystem;

std::string zeros(std::size_t count) {
    return std::string(count, '\0');
}

// Ten records as another run of the game would have left them, then bytes
// that are none of ours.
const std::string kTenRecords =
    "ANNA      380"
    "BEPPE     245"
    "CARLA     201"
    "DINO      199"
    "ELENA     150"
    "FRANCO    120"
    "GIULIA     99"
    "ZZZZZZZZZZ 45"
    "ITALO      12"
    "LUCA        5";
const std::string kTrailer = "dopo la classifica";

// Loads, lets the test look, saves: all on the scripted console.
void loadAndSave(const fs::path& directory, const std::string& fileName,
                 const std::function<void(RankingTable&)>& between = {}) {
    ScriptedBackend backend;
    Console console(backend);
    GameState state;
    RankingFile file{.directory = directory, .name = fileName};
    loadRanking(state, file, console);
    if (between) between(state.ranking);
    saveRanking(state, file, console);
    closeRanking(file);
}

RankingTable loaded(const fs::path& directory, const std::string& fileName) {
    ScriptedBackend backend;
    Console console(backend);
    GameState state;
    RankingFile file{.directory = directory, .name = fileName};
    loadRanking(state, file, console);
    closeRanking(file);
    return state.ranking;
}

// The ranking as the program keeps it once the players have chosen the
// beginners' one: loaded, then shown each time the start screen is left
// with 1, until a game is asked for.
struct RankingLooks {
    RankingFile file{.name = "SCHIAPPE.YAT"};  // outlives the driver's thread
    GameStateDriver driver{[this](GameState& state, Console& console) {
        file.directory = driver.directory();
        loadRanking(state, file, console);
        while (startScreen(state, console) == StartChoice::ranking)
            showRankingScreen(state, file, console);
    }};
};

// A directory of our own that the unprivileged user can use as well.
struct SharedDirectory {
    ReachablePlace place{"poker-ranking"};
    const fs::path path = place.openDirectory("ranking");
};

struct Outcome {
    bool ended = false;  // through ProgramExit; false if the script ran out first
    ProgramExit exit;
};

// Runs `body` in a child process as the unprivileged user (root ignores
// file modes), optionally with a limit on the size of files it may write,
// and reports how it ended.
Outcome runAsNobody(const std::function<ProgramExit(GameState&, RankingFile&, Console&)>& body,
                    const fs::path& directory, rlim_t fileSizeLimit = RLIM_INFINITY) {
    int channel[2];
    if (pipe(channel) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        close(channel[0]);
        if (fileSizeLimit != RLIM_INFINITY) {
            signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(90);
        }
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(91);
        std::string report;
        int code = 92;
        try {
            ScriptedBackend backend;
            // Enter whenever a screen waits for it, as after a save that failed.
            backend.onIdle = [&backend] { backend.schedule(backend.now(), {keys::enter}); };
            Console console(backend);
            GameState state;
            RankingFile file{.directory = directory};
            const ProgramExit exit = body(state, file, console);
            report = std::to_string(static_cast<int>(exit.kind)) + "\n" + exit.message + "\n" +
                     exit.detail;
            code = exit.status;
        } catch (const ProgramExit& exit) {
            report = std::to_string(static_cast<int>(exit.kind)) + "\n" + exit.message + "\n" +
                     exit.detail;
            code = exit.status;
        } catch (...) {
        }
        if (!report.empty() && write(channel[1], report.data(), report.size()) < 0) code = 93;
        _exit(code);
    }
    close(channel[1]);
    const std::string report = readToEnd(channel[0]);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Outcome outcome;
    const auto newline = report.find('\n');
    const auto second = report.find('\n', newline + 1);
    if (second != std::string::npos) {
        outcome.ended = true;
        outcome.exit.kind = static_cast<ProgramExit::Kind>(std::stoi(report.substr(0, newline)));
        outcome.exit.message = report.substr(newline + 1, second - newline - 1);
        outcome.exit.detail = report.substr(second + 1);
    }
    outcome.exit.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

// The beginners' ranking chosen, then shown, as the program does.
ProgramExit showTheBeginnersRanking(GameState& state, RankingFile& file, Console& console) {
    file.name = "SCHIAPPE.YAT";
    loadRanking(state, file, console);
    showRankingScreen(state, file, console);
    return ProgramExit{};
}

constexpr const char* kAccess = "Errore di accesso al percorso di ricerca del file";

}  // namespace

TEST(RankingFile, ANewFileIsCreatedEmptyAndFilledWithZeroBytesAtTheFirstShowing) {
    RankingLooks looks;
    GameStateDriver& driver = looks.driver;
    const fs::path file = driver.rankingPath("SCHIAPPE.YAT");
    driver.start();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 0u);
    for (int rank = 1; rank <= kRanks; ++rank) {
        EXPECT_EQ(driver.state().ranking[rank].entryName, zeros(10));
        EXPECT_EQ(driver.state().ranking[rank].scoreText, zeros(3));
    }

    driver.type("1");
    EXPECT_EQ(readBytes(file), zeros(130));  // already written while the table waits for Enter
    driver.type("\r1");
    EXPECT_EQ(readBytes(file), zeros(130));
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::owner_write);
}

TEST(RankingFile, LoadsWhatIsThereAndWritesItBackWithoutLosingAByte) {
    const std::string full = kTenRecords + kTrailer;
    for (std::size_t size :
         {std::size_t{0}, std::size_t{20}, std::size_t{39}, std::size_t{130}, full.size()}) {
        SCOPED_TRACE("file of " + std::to_string(size) + " bytes");
        TemporaryDirectory scratch;
        const std::string before = full.substr(0, size);
        writeBytes(scratch / "CHAMPION.YAT", before);

        const RankingTable table = loaded(scratch.path(), "CHAMPION.YAT");
        const std::string padded =
            before.size() >= 130 ? before : before + zeros(130 - before.size());
        for (int rank = 1; rank <= kRanks; ++rank) {
            const std::size_t at = 13 * static_cast<std::size_t>(rank - 1);
            EXPECT_EQ(table[rank].entryName, padded.substr(at, 10)) << "rank " << rank;
            EXPECT_EQ(table[rank].scoreText, padded.substr(at + 10, 3)) << "rank " << rank;
            EXPECT_TRUE(table[rank].marker.empty());
        }

        loadAndSave(scratch.path(), "CHAMPION.YAT");
        EXPECT_EQ(readBytes(scratch / "CHAMPION.YAT"), padded);
    }

    // The cut record of a 20-byte file keeps its 7 bytes.
    TemporaryDirectory scratch;
    writeBytes(scratch / "CHAMPION.YAT", full.substr(0, 20));
    const RankingTable table = loaded(scratch.path(), "CHAMPION.YAT");
    EXPECT_EQ(table[1].entryName, "ANNA      ");
    EXPECT_EQ(table[1].scoreText, "380");
    EXPECT_EQ(table[2].entryName, std::string("BEPPE  ") + zeros(3));
    EXPECT_EQ(table[2].scoreText, zeros(3));
}

TEST(RankingFile, EachEntryFillsItsRecordByTheFieldRules) {
    const struct {
        std::string entryName, scoreText, record;
    } cases[] = {
        {"BOB", "  5", "BOB         5"},
        {"ABCDEFGHIJ", "380", "ABCDEFGHIJ380"},
        {"ANNA      ", " 45", "ANNA       45"},  // as loaded, trailing blanks included
        {zeros(10), zeros(3), zeros(13)},        // never filled: zero bytes stay zero bytes
        {"AB" + zeros(8), "1" + zeros(2), "AB" + zeros(8) + "1" + zeros(2)},
        {"X", "", "X            "},
        {"ABCDEFGHIJKL", "1234", "ABCDEFGHIJ123"},  // longer than its field: cut
    };
    TemporaryDirectory scratch;
    writeBytes(scratch / "SCHIAPPE.YAT", kTenRecords + kTrailer);
    loadAndSave(scratch.path(), "SCHIAPPE.YAT", [&](RankingTable& table) {
        for (int rank = 1; rank <= static_cast<int>(std::size(cases)); ++rank)
            table[rank] = {cases[rank - 1].entryName, cases[rank - 1].scoreText, "\x04"};
    });
    const std::string bytes = readBytes(scratch / "SCHIAPPE.YAT");
    ASSERT_EQ(bytes.size(), kTenRecords.size() + kTrailer.size());
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(bytes.substr(13 * i, 13), cases[i].record) << "rank " << i + 1;
    // The ranks not touched, and what follows the tenth record, are as they were.
    EXPECT_EQ(bytes.substr(13 * std::size(cases)),
              (kTenRecords + kTrailer).substr(13 * std::size(cases)));
}

TEST(RankingFile, KeyOneShowsTheRankingAsLoadedAndWritesTheSameRecordsBack) {
    RankingLooks looks;
    GameStateDriver& driver = looks.driver;
    const fs::path file = driver.rankingPath("SCHIAPPE.YAT");
    writeBytes(file, kTenRecords.substr(0, 39));
    driver.start();
    driver.type("1");
    EXPECT_EQ(driver.text(5, 29, 10), "ANNA      ");
    EXPECT_EQ(driver.text(5, 47, 3), "380");
    EXPECT_EQ(driver.text(9, 29, 10), "CARLA     ");
    EXPECT_EQ(driver.text(9, 47, 3), "201");
    EXPECT_EQ(driver.text(11, 29, 10), zeros(10));  // shown as blanks by the terminal
    EXPECT_EQ(readBytes(file), kTenRecords.substr(0, 39) + zeros(91));
}

TEST(RankingFile, ControlBytesInNamesReachTheScreenAsTheBytesTheyAre) {
    RankingLooks looks;
    GameStateDriver& driver = looks.driver;
    // ESC, the CSI byte of 8-bit terminals, BEL, a zero byte, DEL: glyphs here.
    const std::string record =
        std::string("\x1b[2J\x07\x9b", 6) + std::string(1, '\0') + "\x01\x7f!" + " 42";
    writeBytes(driver.rankingPath("SCHIAPPE.YAT"), record);
    driver.start();
    driver.type("1");
    EXPECT_EQ(driver.text(5, 29, 10), record.substr(0, 10));
    EXPECT_EQ(driver.text(5, 47, 3), " 42");
    EXPECT_EQ(readBytes(driver.rankingPath("SCHIAPPE.YAT")), record + zeros(117));
}

TEST(RankingFile, FailuresEndTheProgramWithTheirMessageAndLoseNothing) {
    const std::string before = kTenRecords + kTrailer;
    // The file as it was, with only these permissions.
    const auto plantedWith = [&](fs::perms permissions) {
        return [&, permissions](const fs::path& d) {
            writeBytes(d / "SCHIAPPE.YAT", before);
            fs::permissions(d / "SCHIAPPE.YAT", permissions);
        };
    };
    const struct {
        const char* what;
        std::function<void(const fs::path& directory)> prepare;
        const char* message;
        std::function<void(const fs::path& directory)> check;
        const char* detail;  // after the message, once the terminal is handed back
    } cases[] = {
        {"a read-only file loads, and its first save is refused",
         plantedWith(fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read),
         kAccess, [&](const fs::path& d) { EXPECT_EQ(readBytes(d / "SCHIAPPE.YAT"), before); },
         ": SCHIAPPE.YAT (sola lettura)"},
        {"a write-only file cannot be loaded",
         plantedWith(fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write),
         kAccess, [&](const fs::path& d) { EXPECT_EQ(readBytes(d / "SCHIAPPE.YAT"), before); },
         ": SCHIAPPE.YAT (permesso negato)"},
        {"a directory in the file's place",
         [](const fs::path& d) { fs::create_directory(d / "SCHIAPPE.YAT"); }, kAccess,
         [](const fs::path& d) { EXPECT_TRUE(fs::is_directory(d / "SCHIAPPE.YAT")); },
         ": SCHIAPPE.YAT (\x8A una cartella)"},
        {"a file that cannot be created",
         [](const fs::path& d) {
             fs::permissions(d, fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
         },
         kAccess, [](const fs::path& d) { EXPECT_FALSE(fs::exists(d / "SCHIAPPE.YAT")); },
         ": SCHIAPPE.YAT (permesso negato)"},
        {"a FIFO in the file's place",
         [](const fs::path& d) { ASSERT_EQ(mkfifo((d / "SCHIAPPE.YAT").c_str(), 0666), 0); },
         kAccess, [](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(d / "SCHIAPPE.YAT")); },
         ": SCHIAPPE.YAT (\x8A una FIFO)"},
        {"a socket in the file's place",
         [](const fs::path& d) {
             const int s = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const std::string path = (d / "SCHIAPPE.YAT").string();
             ASSERT_LT(path.size(), sizeof address.sun_path);
             path.copy(address.sun_path, path.size());
             ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             close(s);
             fs::permissions(d / "SCHIAPPE.YAT", fs::perms::all);
         },
         kAccess, [](const fs::path& d) { EXPECT_TRUE(fs::is_socket(d / "SCHIAPPE.YAT")); },
         ": SCHIAPPE.YAT (\x8A un socket)"},
        {"a full disk",
         [](const fs::path& d) { fs::create_symlink("/dev/full", d / "SCHIAPPE.YAT"); },
         "Disco pieno", [](const fs::path& d) { EXPECT_TRUE(fs::is_symlink(d / "SCHIAPPE.YAT")); },
         ": SCHIAPPE.YAT (disco pieno)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SharedDirectory directory;
        c.prepare(directory.path);
        const Outcome outcome = runAsNobody(showTheBeginnersRanking, directory.path);
        ASSERT_TRUE(outcome.ended) << "status " << outcome.exit.status;
        EXPECT_EQ(outcome.exit.kind, ProgramExit::Kind::fatal);
        EXPECT_EQ(outcome.exit.message, c.message);
        EXPECT_EQ(outcome.exit.detail, c.detail);
        EXPECT_NE(outcome.exit.status, 0);
        c.check(directory.path);
    }
}

namespace {

// One run of the game in this process: its own console, state and open file.
struct GameRun {
    ScriptedBackend backend;
    Console console{backend};
    GameState state;
    RankingFile file;
    GameRun(const fs::path& directory, const std::string& fileName)
        : file{.directory = directory, .name = fileName} {
        loadRanking(state, file, console);
    }
    // A game of one player ends: its total joins this run's table.
    void finishGame(const std::string& name, int total) {
        state.playerCount = 1;
        state.playerNames[1] = name;
        state.partialTotal[1] = total;
        mergeIntoRanking(state, file);
    }
    // Each rank as "NAME score", "*" after it for an entry of this run's last game.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (const RankingEntry& entry : state.ranking) {
            std::string name = entry.entryName;
            name.erase(name.find_last_not_of(' ') + 1);
            out.push_back(name + " " + entry.scoreText + (entry.marker.empty() ? "" : "*"));
        }
        return out;
    }
};

}  // namespace

TEST(RankingFile, RunsSharingTheFileKeepEachOthersEntriesAndMergeEachGameOnce) {
    TemporaryDirectory scratch;
    const fs::path file = scratch / "CHAMPION.YAT";
    writeBytes(file, kTenRecords + kTrailer);
    GameRun early(scratch.path(), "CHAMPION.YAT");
    GameRun late(scratch.path(), "CHAMPION.YAT");

    late.finishGame("BRUNO", 300);
    saveRanking(late.state, late.file, late.console);
    // The early run's table is stale: its save takes the file's and adds its own game.
    early.finishGame("ALDO", 245);
    saveRanking(early.state, early.file, early.console);
    const std::vector<std::string> both = {
        "ANNA 380", "BRUNO 300", "BEPPE 245",  "ALDO 245*",  "CARLA 201",
        "DINO 199", "ELENA 150", "FRANCO 120", "GIULIA  99", "ZZZZZZZZZZ  45",
    };
    EXPECT_EQ(early.shown(), both);
    const std::string saved = readBytes(file);
    EXPECT_EQ(saved.substr(0, 130), recordsOf(early.state.ranking));
    EXPECT_EQ(saved.substr(130), kTrailer);

    // Showing it again merges nothing again.
    saveRanking(early.state, early.file, early.console);
    EXPECT_EQ(early.shown(), both);
    EXPECT_EQ(readBytes(file), saved);

    // A look without a game shows and keeps what is on disk; the late run's
    // own entry keeps its mark, the other run's entries have none.
    saveRanking(late.state, late.file, late.console);
    std::vector<std::string> lateSees = both;
    lateSees[1] = "BRUNO 300*";
    lateSees[3] = "ALDO 245";
    EXPECT_EQ(late.shown(), lateSees);
    EXPECT_EQ(readBytes(file), saved);
}

TEST(RankingFile, ALockHeldLongerThanARunWaitsIsReportedAndNothingIsWritten) {
    TemporaryDirectory scratch;
    const fs::path file = scratch / "SCHIAPPE.YAT";
    writeBytes(file, kTenRecords + kTrailer);
    GameRun run(scratch.path(), "SCHIAPPE.YAT");
    run.finishGame("NUOVO", 300);

    // Another program holds a lock, first on bytes the game never uses, then
    // on the table's.
    const int other = ::open(file.c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 130;
    lock.l_len = 0;
    ASSERT_EQ(fcntl(other, F_OFD_SETLK, &lock), 0);
    saveRanking(run.state, run.file, run.console);
    EXPECT_EQ(readBytes(file).substr(0, 130), recordsOf(run.state.ranking));
    const std::string saved = readBytes(file);

    lock.l_start = 120;
    lock.l_len = 1;
    ASSERT_EQ(fcntl(other, F_OFD_SETLK, &lock), 0);
    for (const bool loading : {false, true}) {
        SCOPED_TRACE(loading ? "load" : "save");
        const double before = run.backend.now();
        try {
            if (loading)
                loadRanking(run.state, run.file, run.console);
            else
                saveRanking(run.state, run.file, run.console);
            ADD_FAILURE() << "the lock went unnoticed";
        } catch (const ProgramExit& exit) {
            EXPECT_EQ(exit.kind, ProgramExit::Kind::fatal);
            EXPECT_EQ(exit.message, "Permesso negato");
        }
        EXPECT_GE(run.backend.now() - before, kLockPatienceSeconds) << "it waited first";
        EXPECT_LT(run.backend.now() - before, kLockPatienceSeconds + 1);
        EXPECT_EQ(readBytes(file), saved);
    }
    ::close(other);
}

namespace {

// Runs `make` in a child process as the unprivileged user: what it makes is
// that user's.
void asNobody(const std::function<bool()>& make) {
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(91);
        _exit(make() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("nobody failed");
}

// The kernel's guards are the whole machine's, and the builds' test suites
// run side by side: a test that switches them off holds this lock meanwhile,
// so that no other run puts them back under it.
class KernelGuardsLock {
  public:
    KernelGuardsLock()
        : fd_(open("/tmp/poker-tests-kernel-guards.lock", O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                   0600)) {
        if (fd_ < 0 || flock(fd_, LOCK_EX) != 0) {
            if (fd_ >= 0) close(fd_);
            throw std::runtime_error("no lock on the kernel's guards");
        }
    }
    ~KernelGuardsLock() { close(fd_); }
    KernelGuardsLock(const KernelGuardsLock&) = delete;
    KernelGuardsLock& operator=(const KernelGuardsLock&) = delete;

  private:
    int fd_;
};

// One of the kernel's own guards against links in shared directories
// (fs.protected_symlinks, fs.protected_hardlinks), switched off for the test
// where the machine lets us, so that only the game's guard stands between a
// planted link and the file; put back afterwards.
class KernelGuardOff {
  public:
    explicit KernelGuardOff(std::string name) : name_(std::move(name)) {
        was_ = readBytes(path());
        std::ofstream(path()) << "0\n";
        now_ = readBytes(path());
    }
    ~KernelGuardOff() {
        if (!was_.empty() && was_ != now_) std::ofstream(path()) << was_;
    }
    KernelGuardOff(const KernelGuardOff&) = delete;
    KernelGuardOff& operator=(const KernelGuardOff&) = delete;
    bool off() const { return now_.rfind('0', 0) == 0; }
    // What the test ran under, for its report.
    std::string state() const { return "fs." + name_ + " = " + now_.substr(0, now_.find('\n')); }

  private:
    std::string path() const { return "/proc/sys/fs/" + name_; }
    std::string name_, was_, now_;
};

// What a load and a save of the beginners' ranking in `directory` came to:
// the fatal message, or empty when both went through.
std::string loadAndSaveMessage(const fs::path& directory) {
    try {
        loadAndSave(directory, "SCHIAPPE.YAT", [](RankingTable& table) {
            table[1] = {"NUOVO", "300", ""};
        });
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.kind, ProgramExit::Kind::fatal);
        return exit.message;
    }
    return "";
}

}  // namespace

// Links and second names that another user, nobody, made, and the game
// played by root: a link is followed where the kernel's rule for protected
// symlinks would follow it, and only to a file its maker could write
// themselves; a file of two names in a folder others write must be one they
// could write too. Devices keep their rule: only the player's links, or the
// folder owner's, lead to one.
TEST(RankingFile, ALinkOrASecondNameLeadsOnlyToAFileItsMakerCouldWrite) {
    ASSERT_EQ(geteuid(), 0u) << "the game plays as root here, the links are nobody's";
    const KernelGuardsLock guardsLock;
    const KernelGuardOff symlinksGuardOff("protected_symlinks");
    const KernelGuardOff hardlinksGuardOff("protected_hardlinks");
    SCOPED_TRACE(symlinksGuardOff.state() + ", " + hardlinksGuardOff.state());
    const std::string table = kTenRecords + kTrailer;
    const std::string saved = "NUOVO     300" + table.substr(13);
    // The player's files elsewhere, in a place nobody else can reach.
    TemporaryDirectory own("poker-own");
    const fs::path victim = own / "segreto";
    const fs::path elsewhere = own / "classifica";
    // In the shared folder's parent, which nobody may read but not write: a
    // file of the player's nobody can reach, to give a second name.
    const auto reachable = [](const fs::path& d) { return d.parent_path() / "mia"; };

    const auto sticky = [](const fs::path& d) {
        fs::permissions(d, fs::perms::all | fs::perms::sticky_bit);
    };
    // A family's folder: root's, its group's to write, new names in the group.
    const auto groupFolder = [](const fs::path& d) {
        ASSERT_EQ(chown(d.c_str(), 0, kNobody), 0);
        ASSERT_EQ(chmod(d.c_str(), 02775), 0);
    };
    const auto nobodysLink = [](const fs::path& target, const fs::path& link) {
        asNobody([&] { return symlink(target.c_str(), link.c_str()) == 0; });
    };
    const auto ownLink = [](const fs::path& target, const fs::path& link) {
        fs::create_symlink(target, link);
    };
    // A second name nobody gives a file of the player's; where the kernel
    // forbids that, root gives it, as the game cannot tell who did.
    const auto nobodysSecondName = [&](const fs::path& target, const fs::path& name) {
        if (hardlinksGuardOff.off())
            asNobody([&] { return link(target.c_str(), name.c_str()) == 0; });
        else
            fs::create_hard_link(target, name);
    };
    // A file the group may write, for the family's shared ranking.
    const auto groupsFile = [&](const fs::path& file) {
        writeBytes(file, table);
        ASSERT_EQ(chown(file.c_str(), 0, kNobody), 0);
        ASSERT_EQ(chmod(file.c_str(), 0664), 0);
    };
    const struct {
        const char* what;
        std::function<void(const fs::path& shared)> prepare;
        const char* message;  // empty: loaded and saved
        std::function<void(const fs::path& shared)> check;
    } cases[] = {
        {"another user's link to a file of the player's in a sticky directory",
         [&](const fs::path& d) {
             sticky(d);
             nobodysLink(victim, d / "SCHIAPPE.YAT");
         },
         kAccess, [&](const fs::path&) { EXPECT_EQ(readBytes(victim), table); }},
        {"another user's link that leads nowhere",
         [&](const fs::path& d) {
             sticky(d);
             nobodysLink(own / "nuovo", d / "SCHIAPPE.YAT");
         },
         kAccess, [&](const fs::path&) { EXPECT_FALSE(fs::exists(own / "nuovo")); }},
        {"the player's own link that leads nowhere creates nothing",
         [&](const fs::path& d) {
             sticky(d);
             ownLink(own / "nuovo", d / "SCHIAPPE.YAT");
         },
         kAccess, [&](const fs::path&) { EXPECT_FALSE(fs::exists(own / "nuovo")); }},
        {"the player's own link to another user's link",
         [&](const fs::path& d) {
             sticky(d);
             nobodysLink(victim, d / "altro");
             ownLink(d / "altro", d / "SCHIAPPE.YAT");
         },
         kAccess, [&](const fs::path&) { EXPECT_EQ(readBytes(victim), table); }},
        {"the player's own link to a ranking kept elsewhere",
         [&](const fs::path& d) {
             sticky(d);
             ownLink(elsewhere, d / "SCHIAPPE.YAT");
         },
         "",
         [&](const fs::path& d) {
             EXPECT_EQ(readBytes(elsewhere), saved);
             EXPECT_TRUE(fs::is_symlink(d / "SCHIAPPE.YAT"));
         }},
        {"a relative link of the player's, through a directory",
         [&](const fs::path& d) {
             sticky(d);
             fs::create_directory(d / "sotto");
             writeBytes(d / "sotto" / "vera", table);
             ownLink("./sotto/../sotto/vera", d / "SCHIAPPE.YAT");
         },
         "", [&](const fs::path& d) { EXPECT_EQ(readBytes(d / "sotto" / "vera"), saved); }},
        {"a link by the owner of the sticky directory to a file of that owner's",
         [&](const fs::path& d) {
             sticky(d);
             ASSERT_EQ(chown(d.c_str(), kNobody, kNobody), 0);
             writeBytes(d / "loro", table);
             ASSERT_EQ(chown((d / "loro").c_str(), kNobody, kNobody), 0);
             nobodysLink(d / "loro", d / "SCHIAPPE.YAT");
         },
         "", [&](const fs::path& d) { EXPECT_EQ(readBytes(d / "loro"), saved); }},
        {"a link by the owner of the sticky directory to a file of the player's",
         [&](const fs::path& d) {
             sticky(d);
             ASSERT_EQ(chown(d.c_str(), kNobody, kNobody), 0);
             nobodysLink(elsewhere, d / "SCHIAPPE.YAT");
         },
         kAccess, [&](const fs::path&) { EXPECT_EQ(readBytes(elsewhere), table); }},
        {"another user's link to a file of the player's, in a directory all may write",
         [&](const fs::path& d) { nobodysLink(elsewhere, d / "SCHIAPPE.YAT"); }, kAccess,
         [&](const fs::path&) { EXPECT_EQ(readBytes(elsewhere), table); }},
        {"a group's folder: a member's link to a file of the player's",
         [&](const fs::path& d) {
             groupFolder(d);
             nobodysLink(victim, d / "SCHIAPPE.YAT");
         },
         kAccess, [&](const fs::path&) { EXPECT_EQ(readBytes(victim), table); }},
        {"a group's folder: a member's link to a file the group may write",
         [&](const fs::path& d) {
             groupFolder(d);
             groupsFile(elsewhere);
             nobodysLink(elsewhere, d / "SCHIAPPE.YAT");
         },
         "", [&](const fs::path&) { EXPECT_EQ(readBytes(elsewhere), saved); }},
        {"a group's folder: the player's own link to a file of the player's",
         [&](const fs::path& d) {
             groupFolder(d);
             ownLink(elsewhere, d / "SCHIAPPE.YAT");
         },
         "", [&](const fs::path&) { EXPECT_EQ(readBytes(elsewhere), saved); }},
        {"a group's folder: a member's second name for a file of the player's",
         [&](const fs::path& d) {
             groupFolder(d);
             writeBytes(reachable(d), table);
             nobodysSecondName(reachable(d), d / "SCHIAPPE.YAT");
         },
         kAccess, [&](const fs::path& d) { EXPECT_EQ(readBytes(reachable(d)), table); }},
        {"a group's folder: a second name for a file the group may write",
         [&](const fs::path& d) {
             groupFolder(d);
             groupsFile(reachable(d));
             asNobody(
                 [&] { return link(reachable(d).c_str(), (d / "SCHIAPPE.YAT").c_str()) == 0; });
         },
         "", [&](const fs::path& d) { EXPECT_EQ(readBytes(reachable(d)), saved); }},
        {"another user's directory with their link to a file of the player's",
         [&](const fs::path& d) {
             ASSERT_EQ(chown(d.c_str(), kNobody, kNobody), 0);
             ASSERT_EQ(chmod(d.c_str(), 0755), 0);
             nobodysLink(victim, d / "SCHIAPPE.YAT");
         },
         kAccess, [&](const fs::path&) { EXPECT_EQ(readBytes(victim), table); }},
        {"another user's link to a device, in a directory that is not sticky",
         [&](const fs::path& d) { nobodysLink("/dev/full", d / "SCHIAPPE.YAT"); }, kAccess,
         [](const fs::path&) {}},
        {"the player's own link to a device",
         [&](const fs::path& d) {
             sticky(d);
             ownLink("/dev/full", d / "SCHIAPPE.YAT");
         },
         "Disco pieno", [](const fs::path&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(victim, table);
        writeBytes(elsewhere, table);
        ASSERT_EQ(chown(elsewhere.c_str(), 0, 0), 0);
        ASSERT_EQ(chmod(elsewhere.c_str(), 0644), 0);
        SharedDirectory directory;
        c.prepare(directory.path);
        EXPECT_EQ(loadAndSaveMessage(directory.path), c.message);
        c.check(directory.path);
        fs::remove(own / "nuovo");
    }
}

TEST(RankingFile, ASaveCutAnywhereInTheTableLeavesTheOldTableOrTheNewNeverAMix) {
    const std::string full = kTenRecords + kTrailer;
    std::string fresh;
    for (int rank = 1; rank <= kRanks; ++rank) fresh += "NUOVO       1";
    // A full table with bytes after it, a new file, and one cut inside record 4;
    // a file-size limit at every byte of the table, and just past it.
    for (const std::size_t size : {full.size(), std::size_t{0}, std::size_t{45}}) {
        const std::string before = full.substr(0, size);
        std::string after = fresh;
        if (before.size() > after.size()) after += before.substr(after.size());
        for (rlim_t limit = 0; limit <= kTableBytes; ++limit) {
            SCOPED_TRACE("a file of " + std::to_string(size) + " bytes, a limit of " +
                         std::to_string(limit));
            SharedDirectory directory;
            writeBytes(directory.path / "SCHIAPPE.YAT", before);
            fs::permissions(directory.path / "SCHIAPPE.YAT", fs::perms::all);
            const Outcome outcome = runAsNobody(
                [](GameState& state, RankingFile& file, Console& console) {
                    file.name = "SCHIAPPE.YAT";
                    loadRanking(state, file, console);
                    for (RankingEntry& entry : state.ranking) entry = {"NUOVO", "  1", ""};
                    saveRanking(state, file, console);
                    return ProgramExit{};
                },
                directory.path, limit);
            const std::string left = readBytes(directory.path / "SCHIAPPE.YAT");
            if (limit < kTableBytes) {
                ASSERT_TRUE(outcome.ended) << "status " << outcome.exit.status;
                EXPECT_EQ(outcome.exit.message, "Disco pieno");
                ASSERT_EQ(left, before);
            } else {
                EXPECT_EQ(outcome.exit.status, 0) << outcome.exit.message;
                ASSERT_EQ(left, after);
            }
        }
    }
}

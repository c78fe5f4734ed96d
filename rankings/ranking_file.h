#pragma once
// The chosen ranking file: ten records of 13 bytes (a name of 10, a score of
// 3), no header. It is opened once when the players choose it and stays open
// for the whole run; every time the ranking is shown it is read again and
// written in place, so that several runs of the game can share one file
// without losing each other's entries. Any failure ends the program through
// fatalError.

#include <filesystem>
#include <functional>
#include <string>

#include "console/console.h"
#include "game/state.h"
#include "rankings/owned_file.h"
#include "rankings/records.h"

namespace poker {

// The ranking file of a run and what this run knows of it. The program holds
// it from the choice of ranking to its end; only this module looks inside.
struct RankingFile {
    // Where the ranking files live: the working directory, or a test's own.
    std::filesystem::path directory = ".";
    std::string name{};      // the chosen file's, as its failures name it
    OwnedFile descriptor{};  // open from loadRanking to the end of the program
    // The file's first 130 bytes as this run last read or wrote them: a save
    // that finds anything else there knows another run has saved meanwhile.
    std::string onDisk{};
    // The totals of the game just played are merged into the run's table but
    // no save has written them yet.
    bool totalsPending = false;
    // Why the file could be opened for reading only (an errno), or 0: its
    // first save is refused for that reason.
    int readOnlyBecause = 0;
};

// Opens (creating it empty if missing) file.directory / file.name, keeps it
// open in `file` and reads ranks 1-10 of state.ranking from records 1-10;
// bytes past the end of the file read as zero bytes. Markers are left as they are. Anything
// but a regular file or a character device in the file's place is refused.
// A symbolic link is followed only where the kernel's rule for protected
// symlinks would follow it (the player's own, or one in a directory that is
// not both sticky and writable by all, or the directory owner's), never to
// create a file, to a device only if the player or the owner of the link's
// directory made it, and to a file only if every other user who made a link
// on the way could write it themselves (refusedTarget); a file of several
// names in a directory others may write is refused unless they could too.
void loadRanking(GameState& state, RankingFile& file, console::Console& console);

// Writes ranks 1-10 as records 1-10 in place, in one write. If another run
// saved since this one last read or wrote the file, its table is taken
// instead: the totals of a game that no save has written yet are merged into
// it (mergeIntoSaved), and without such a game it is kept as it is. Either
// way `state.ranking` is then what the file holds; when that changed it, `tableChanged` is called
// before the write, with the file still locked. A write cut short puts the
// old table back: the file holds the old table or the new one, never a mix.
void saveRanking(GameState& state, RankingFile& file, console::Console& console,
                 const std::function<void()>& tableChanged = {});

// Closes the file without writing anything; harmless when it is not open.
void closeRanking(RankingFile& file);

}  // namespace poker

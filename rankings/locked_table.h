#pragma once
// The table's 130 bytes read and written under the file's lock, so that runs
// of the game sharing one file never see each other's saves half made. Any
// failure ends the program through failOnRankingFile.

#include <string>

#include "console/console.h"

namespace poker {

// How long a run waits for another run to finish with the file. A save holds
// it for milliseconds; a lock held longer than this belongs to a run that is
// stuck, or to another program, and is reported as such.
inline constexpr double kLockPatienceSeconds = 5;

// Holds the lock on the table's 130 bytes from construction to destruction,
// on every way out. The lock is advisory and belongs to the open file, so it
// keeps other runs of the game out, not this one. It is taken by polling:
// the wait must have a bound, and timing it with a signal would mean one of
// the kind that ends the program. `type` is F_RDLCK or F_WRLCK.
class TableLock {
  public:
    TableLock(console::Console& console, int fd, short type);
    ~TableLock();
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

  private:
    bool set(short type) const;

    int fd_;
    bool held_ = false;
};

// The table's bytes as they are now; where the file ends before them, zero bytes.
std::string readTable(console::Console& console, int fd);

// One write for the whole table, so no signal can stop a save between two
// records. Should the system take only part of it, the rest is offered again
// and the reason it is refused is what the players are told; `old`, the
// table the file held, is then put back whole, so that the file holds the
// old table or the new one, never a mix. A write past the file-size limit
// fails with EFBIG, as the program ignores SIGXFSZ for its whole run.
void writeTable(console::Console& console, int fd, const std::string& bytes,
                const std::string& old);

// The ranking waits for Enter next, maybe for ever: make sure what is on the
// screen is also on the disk. Devices and some file systems cannot sync.
void syncTable(console::Console& console, int fd);

}  // namespace poker

#pragma once
// The walk from the ranking's directory to the entry its name leads to, with
// every symbolic link on the way read by us rather than by the system. A link
// is followed only where the kernel's rule for protected symlinks would follow
// it, whether or not that rule is switched on here: in a sticky directory that
// everyone may write to (like /tmp), a link that neither the player nor the
// directory's owner made is refused, so that another user cannot send our
// reads and writes to a file of ours. Links found this way are never followed
// by the system afterwards, so none can be put in their place meanwhile.
//
// Wherever a link is followed, the file it leads to must be one its maker
// could write themselves: otherwise another user could aim the player's
// rights at the player's own files, a deputy confused into overwriting them.

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "rankings/owned_file.h"

namespace poker {

// The entry a ranking's name finally leads to: the directory that holds it
// and its name there.
struct Place {
    OwnedFile directory;
    std::string name;
    // Whether a link led here, and whether every link that did was made by
    // the player or by the owner of the directory it stands in.
    bool throughLink = false;
    bool linksOwnedNearby = true;
    // The makers of the links on the way other than the player and root:
    // the file must be one each of them could write.
    std::vector<uid_t> linkMakers{};
};

// Fills `place` for `fileName` under `directory`; 0, or the reason (an
// errno) there is no such place. A missing file at the end is a place, for
// the open to make; a missing directory on the way is not.
int locate(const std::filesystem::path& directory, const std::string& fileName, Place& place);

// Opens the place's own entry, never as a link (one put there since we
// looked is refused), never blocking, never as our terminal; the descriptor,
// or -1 with errno set.
int openEntry(const Place& place, int flags);

// Why the player must not use the file opened at `place`, whose status is
// `opened`, in a few words; empty when nothing stands against it. A file
// another user's link leads to is refused unless that user could write it
// themselves (they own it, or its group or other write bit lets them); so is
// a file of more than one name, in a directory others may write, unless all
// of them could (any of them may have made the second name); and a device
// behind a link that neither the player nor the owner of its directory made.
std::string_view refusedTarget(const Place& place, const struct stat& opened);

}  // namespace poker

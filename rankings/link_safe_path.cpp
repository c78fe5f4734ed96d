#include "rankings/link_safe_path.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <string>
#include <vector>

#include "rankings/file_errors.h"

namespace poker {

namespace {

// The same bound the kernel sets on the links of one path.
constexpr int kMostLinks = 40;

bool kernelFollows(const struct stat& directory, const struct stat& link) {
    if (link.st_uid == ::geteuid()) return true;
    constexpr mode_t shared = S_ISVTX | S_IWOTH;
    if ((directory.st_mode & shared) != shared) return true;
    return link.st_uid == directory.st_uid;
}

int openPath(int at, const char* name, int flags) {
    int fd;
    do fd = ::openat(at, name, flags | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Puts the names of `path` in front of those still to walk. A path ending in
// "/" must name a directory, as the kernel has it: a final "." says so.
void pushNames(std::deque<std::string>& names, const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (parts.empty() || path.back() == '/') parts.emplace_back(".");
    names.insert(names.begin(), parts.begin(), parts.end());
}

// Whether `user` belongs to the group `gid` as the user databases have it: as their
// first group, or as a member the group lists. A user or a group they do not
// know has no members.
bool belongsTo(uid_t user, gid_t gid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    int error;
    while ((error = ::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1U << 20))
        buffer.resize(buffer.size() * 2);
    if (error != 0 || found == nullptr) return false;
    if (entry.pw_gid == gid) return true;
    const std::string name = entry.pw_name;
    struct group members {};
    struct group* listed = nullptr;
    while ((error = ::getgrgid_r(gid, &members, buffer.data(), buffer.size(), &listed)) == ERANGE &&
           buffer.size() < (1U << 24))
        buffer.resize(buffer.size() * 2);
    if (error != 0 || listed == nullptr) return false;
    for (char** member = members.gr_mem; member != nullptr && *member != nullptr; ++member)
        if (name == *member) return true;
    return false;
}

// Whether `user` could write `file` without us: as its owner (who may give
// themselves the right at any time), or by the group or other bit that the
// system would apply to them.
bool mayWrite(uid_t user, const struct stat& file) {
    if (file.st_uid == user) return true;
    if (belongsTo(user, file.st_gid)) return (file.st_mode & S_IWGRP) != 0;
    return (file.st_mode & S_IWOTH) != 0;
}

// Whether everyone but the player who may add a name to `directory` could
// write `file`: its owner, its group when the group may write, anyone when
// anyone may. Of the directory's group, members in the file's group get the
// file's group bit, the others its other bit. Root is trusted, as above.
bool everyNamerMayWrite(const struct stat& directory, const struct stat& file) {
    const uid_t owner = directory.st_uid;
    if (owner != ::geteuid() && owner != 0 && !mayWrite(owner, file)) return false;
    if ((directory.st_mode & S_IWGRP) != 0) {
        const mode_t needed = file.st_gid == directory.st_gid ? S_IWGRP : S_IWGRP | S_IWOTH;
        if ((file.st_mode & needed) != needed) return false;
    }
    return (directory.st_mode & S_IWOTH) == 0 || (file.st_mode & S_IWOTH) != 0;
}

}  // namespace

int locate(const std::filesystem::path& directory, const std::string& fileName, Place& place) {
    place.directory = OwnedFile(openPath(AT_FDCWD, directory.c_str(), O_PATH | O_DIRECTORY));
    if (!place.directory.isOpen()) return errno;
    std::deque<std::string> names;
    pushNames(names, fileName);
    int links = 0;
    std::string name;
    while (true) {
        name = std::move(names.front());
        names.pop_front();
        const bool last = names.empty();
        if (name == "." && !last) continue;
        OwnedFile entry(openPath(place.directory.get(), name.c_str(), O_PATH | O_NOFOLLOW));
        if (!entry.isOpen()) {
            // A missing file is made by the open; a missing directory is an error.
            if (errno == ENOENT && last) break;
            return errno;
        }
        struct stat found {};
        if (::fstat(entry.get(), &found) != 0) return errno;
        if (S_ISLNK(found.st_mode)) {
            struct stat holder {};
            if (::fstat(place.directory.get(), &holder) != 0) return errno;
            if (++links > kMostLinks) return ELOOP;
            if (!kernelFollows(holder, found)) return EACCES;
            place.throughLink = true;
            if (found.st_uid != ::geteuid() && found.st_uid != holder.st_uid)
                place.linksOwnedNearby = false;
            // Root may write every file anyway: its links send us nowhere it could not go.
            if (found.st_uid != ::geteuid() && found.st_uid != 0 &&
                std::find(place.linkMakers.begin(), place.linkMakers.end(), found.st_uid) ==
                    place.linkMakers.end())
                place.linkMakers.push_back(found.st_uid);
            std::string target(PATH_MAX, '\0');
            const ssize_t length = ::readlinkat(entry.get(), "", target.data(), target.size());
            if (length < 0) return errno;
            if (length == 0) return ENOENT;
            if (static_cast<std::size_t>(length) >= target.size()) return ENAMETOOLONG;
            target.resize(static_cast<std::size_t>(length));
            if (target.front() == '/') {
                place.directory = OwnedFile(openPath(AT_FDCWD, "/", O_PATH | O_DIRECTORY));
                if (!place.directory.isOpen()) return errno;
            }
            pushNames(names, target);
            continue;
        }
        if (last) break;
        if (!S_ISDIR(found.st_mode)) return ENOTDIR;
        place.directory = std::move(entry);
    }
    place.name = std::move(name);
    return 0;
}

// Never blocks: a FIFO without a partner would otherwise keep the open
// waiting for ever, deaf to every key. O_NOCTTY, because a terminal in the
// file's place must not become ours.
int openEntry(const Place& place, int flags) {
    return openPath(place.directory.get(), place.name.c_str(),
                    flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
}

std::string_view refusedTarget(const Place& place, const struct stat& opened) {
    // A device takes our writes as they come, so none is written to through
    // a link that someone else may have put there.
    if (S_ISCHR(opened.st_mode)) return place.linksOwnedNearby ? "" : kOthersDevice;
    if (!S_ISREG(opened.st_mode)) return "";
    for (const uid_t maker : place.linkMakers)
        if (!mayWrite(maker, opened)) return kOthersLink;
    // A second name may be anyone's who can write its directory, and is
    // not ours to tell from the first: the file must be theirs to write too.
    if (opened.st_nlink > 1) {
        struct stat directory {};
        if (::fstat(place.directory.get(), &directory) != 0 ||
            !everyNamerMayWrite(directory, opened))
            return kSecondName;
    }
    return "";
}

}  // namespace poker

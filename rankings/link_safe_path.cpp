#include "rankings/link_safe_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>
#include <vector>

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

}  // namespace poker

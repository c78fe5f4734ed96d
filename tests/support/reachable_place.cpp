/*
 * Makes a uniquely named directory that other users can enter, takes copies and writable
 * subdirectories into it, and removes the whole tree with the object. Modes are set explicitly
 * after each creation, because mkdtemp gives 0700 and the umask may trim the rest.
 */
#include "support/reachable_place.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// Whether a user of no group of ours can walk down to `directory`.
bool othersReach(const fs::path& directory) {
    std::error_code error;
    // Symbolic links are resolved first, so the parents walked below are the real ones.
    fs::path walked = fs::canonical(directory, error);
    if (error) return false;
    for (;;) {
        struct stat info {};
        // Passing through a directory takes its search bit, not its read bit. One parent at 0700
        // is enough to answer false.
        if (stat(walked.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) return false;
        if (walked == walked.root_path()) return true;
        walked = walked.parent_path();
    }
}

fs::path reachableTemporaryDirectory() {
    const fs::path temporary = fs::temp_directory_path();
    return othersReach(temporary) ? temporary : fs::path("/tmp");
}

}  // namespace

ReachablePlace::ReachablePlace(const std::string& prefix) {
    std::string pattern = (reachableTemporaryDirectory() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
}

ReachablePlace::~ReachablePlace() {
    // With an error code remove_all reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

fs::path ReachablePlace::copy(const fs::path& file) {
    fs::path copied = path_ / file.filename();
    fs::copy_file(file, copied, fs::copy_options::overwrite_existing);
    // The owner's execute bit decides for everyone: 0700 becomes 0755, and 0600 becomes 0644.
    const bool executable =
        (fs::status(file).permissions() & fs::perms::owner_exec) != fs::perms::none;
    fs::permissions(copied, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read |
                                (executable ? fs::perms::owner_exec | fs::perms::group_exec |
                                                  fs::perms::others_exec
                                            : fs::perms::none));
    return copied;
}

fs::path ReachablePlace::openDirectory(const std::string& name) {
    fs::path directory = path_ / name;
    fs::create_directory(directory);
    fs::permissions(directory, fs::perms::all);
    return directory;
}

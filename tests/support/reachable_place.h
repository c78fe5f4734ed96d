#pragma once
// A place an unprivileged user reaches, for the tests that run something as
// one. The checkout may sit in a private directory (mktemp -d makes it 0700,
// as many CI systems do), and so may TMPDIR: what that user runs or reads is
// copied here first, never reached through the checkout's parents.

#include <sys/types.h>

#include <filesystem>
#include <string>

// The user the tests run as when root would open whatever it likes.
inline constexpr uid_t kNobody = 65534;

class ReachablePlace {
  public:
    // A fresh directory, 0755, under the temporary directory when every user
    // can reach that, else under /tmp.
    explicit ReachablePlace(const std::string& prefix = "poker-reachable");
    ~ReachablePlace();
    ReachablePlace(const ReachablePlace&) = delete;
    ReachablePlace& operator=(const ReachablePlace&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // `file` copied in under its own name, readable by all, and executable
    // by all when its owner could execute it.
    std::filesystem::path copy(const std::filesystem::path& file);
    // A fresh directory in here that the user may write in as well (0777).
    std::filesystem::path openDirectory(const std::string& name);

  private:
    std::filesystem::path path_;
};

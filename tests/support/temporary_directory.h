#pragma once
// A directory of a test's own under the system's temporary directory, removed
// with everything in it when the test is done.

#include <filesystem>
#include <string>

namespace poker {

class TemporaryDirectory {
  public:
    explicit TemporaryDirectory(const std::string& prefix = "poker-test");
    ~TemporaryDirectory();
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace poker

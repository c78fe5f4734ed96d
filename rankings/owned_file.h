#pragma once
// A file descriptor with exactly one owner, closed when the owner goes: the
// ranking file is shut on every way out of the program, an exception that
// nobody foresaw included, without anyone having to remember it.

#include <unistd.h>

#include <utility>

namespace poker {

class OwnedFile {
  public:
    OwnedFile() = default;
    explicit OwnedFile(int fd) : fd_(fd) {}
    ~OwnedFile() { close(); }
    OwnedFile(OwnedFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    OwnedFile& operator=(OwnedFile&& other) noexcept {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // Closing writes nothing and gives up any lock taken through this descriptor.
    void close() {
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    }

  private:
    int fd_ = -1;
};

}  // namespace poker

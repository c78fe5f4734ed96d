#include "rankings/file_errors.h"

#include <cerrno>
#include <cstring>

namespace poker {

namespace {

constexpr std::string_view kDiskFull = "Disco pieno";
constexpr std::string_view kAccess = "Errore di accesso al percorso di ricerca del file";
constexpr std::string_view kLocked = "Permesso negato";
constexpr std::string_view kNotReady = "Disco non pronto";
constexpr std::string_view kBadMedium = "Errore di supporto del disco";
constexpr std::string_view kDeviceError = "Errore di I/O su periferica";

// What the players are told for each way the file can fail. Anything not
// listed is a failure of the device.
struct ErrorMessage {
    int error;
    std::string_view message;
};
constexpr ErrorMessage kErrorMessages[] = {
    // the disk (or the user's share of it) cannot take the write in full
    {ENOSPC, kDiskFull},
    {EDQUOT, kDiskFull},
    {EFBIG, kDiskFull},
    // the system refuses access: permissions, a read-only file or file
    // system, something that is not a plain file in its place, no way to it
    {EACCES, kAccess},
    {EPERM, kAccess},
    {EROFS, kAccess},
    {EISDIR, kAccess},
    {ENOENT, kAccess},
    {ENOTDIR, kAccess},
    {EBADF, kAccess},
    {ELOOP, kAccess},
    {ENAMETOOLONG, kAccess},
    // a part of the file locked by another program, or by another run of the
    // game for longer than we wait (EWOULDBLOCK is EAGAIN here)
    {EAGAIN, kLocked},
    {EWOULDBLOCK, kLocked},
    {EDEADLK, kLocked},
    {ENOLCK, kLocked},
    {EBUSY, kLocked},
    {ETXTBSY, kLocked},
    // the device is not there or not ready
    {ENXIO, kNotReady},
    {ENODEV, kNotReady},
    {ENOMEDIUM, kNotReady},
    // the medium in it cannot be used
    {EMEDIUMTYPE, kBadMedium},
};

}  // namespace

void failOnRankingFile(console::Console& console, int error, std::string_view reason) {
    const std::string why = reason.empty() ? std::strerror(error) : std::string(reason);
    for (const ErrorMessage& entry : kErrorMessages)
        if (entry.error == error) console.fatalError(entry.message, why);
    console.fatalError(kDeviceError, why);
}

void nameTheFile(console::ProgramExit& exit, const std::string& fileName) {
    if (exit.kind == console::ProgramExit::Kind::fatal && !exit.detail.empty())
        exit.detail = ": " + fileName + " (" + exit.detail + ")";
}

}  // namespace poker

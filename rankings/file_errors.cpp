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

// The reasons in the players' words, for the errors they meet; "\x8A" is
// code page 437's "è", "\x97" its "ù". Short enough for the longest message
// to keep its line where it can: "Errore di accesso al percorso di ricerca
// del file: SCHIAPPE.YAT" leaves 14 columns of 80 to the reason's.
struct Reason {
    int error;
    std::string_view words;
};
constexpr std::string_view kBusy = "file occupato da un altro programma";
constexpr Reason kReasons[] = {
    {EACCES, "permesso negato"},
    {EPERM, "operazione non permessa"},
    {EROFS, "disco di sola lettura"},
    {ENOSPC, "disco pieno"},
    {EDQUOT, "spazio concesso esaurito"},
    {EFBIG, "file troppo grande"},
    {EISDIR, kADirectory},
    {ENOENT, "non esiste"},
    {ENOTDIR, "percorso non valido"},
    {ELOOP, "troppi collegamenti"},
    {EMLINK, "troppi collegamenti"},
    {ENAMETOOLONG, "nome troppo lungo"},
    {EAGAIN, kBusy},
    {EWOULDBLOCK, kBusy},
    {EDEADLK, kBusy},
    {EBUSY, kBusy},
    {ETXTBSY, kBusy},
    {ENOLCK, "blocchi esauriti"},
    {EIO, "errore di lettura o scrittura"},
    {ENXIO, "dispositivo assente"},
    {ENODEV, "dispositivo assente"},
    {ENOMEDIUM, "nessun disco inserito"},
    {EMEDIUMTYPE, "tipo di disco sconosciuto"},
    {ESTALE, "file non pi\x97 sul server"},
    {ETIMEDOUT, "tempo scaduto"},
    {ENOMEM, "memoria esaurita"},
    {EMFILE, "troppi file aperti"},
    {ENFILE, "troppi file aperti"},
};

}  // namespace

std::string reasonFor(int error) {
    for (const Reason& reason : kReasons)
        if (reason.error == error) return std::string(reason.words);
    return std::strerror(error);
}

void failOnRankingFile(console::Console& console, int error, std::string_view reason) {
    const std::string why = reason.empty() ? reasonFor(error) : std::string(reason);
    for (const ErrorMessage& entry : kErrorMessages)
        if (entry.error == error) console.fatalError(entry.message, why);
    console.fatalError(kDeviceError, why);
}

void nameTheFile(console::ProgramExit& exit, const std::string& fileName) {
    if (exit.kind == console::ProgramExit::Kind::fatal && !exit.detail.empty())
        exit.detail = ": " + fileName + " (" + exit.detail + ")";
}

}  // namespace poker

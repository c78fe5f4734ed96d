/*
 * Runs a program on its own pseudo-terminal and times what appears there. The constructor forks
 * and starts it; from then on its output is read only inside the waiting methods, which feed it to
 * the emulator through readSome and test the caller's condition on the result. peakKilobytes comes
 * last, because it reaps the process.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

#include "console/model/screen.h"

namespace poker {

namespace fs = std::filesystem;
using model::kColumns;
using model::kRows;

Session::Session(const fs::path& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment, const fs::path& directory)
    : emulator_(kRows, kColumns) {
    winsize size{kRows, kColumns, 0, 0};
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0)
        throw std::runtime_error("openpty");
    std::vector<std::string> argvText{program.string()};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of argvText and envText, which must not change or grow
    // before execve.
    std::vector<char*> argv, envp;
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText = environment;
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string where = directory.string();
    // Taken before the fork, so times from secondsUntil include the cost of starting the process.
    started_ = Clock::now();
    pid_ = fork();
    if (pid_ == 0) {
        // Only a session leader without a terminal can take one as its controlling terminal, so
        // setsid must precede the ioctl.
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        for (int fd = 0; fd <= 2; ++fd) dup2(slave, fd);
        if (chdir(where.c_str()) != 0) _exit(127);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(slave);
}

Session::~Session() {
    // After peakKilobytes the pid is -1, and kill with -1 would signal every process the user may
    // reach.
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    close(master_);
}

bool Session::waitUntil(const std::function<bool(const Emulator&)>& shows, double patience) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(patience);
    while (!shows(emulator_)) {
        if (Clock::now() > deadline) return false;
        // A patience of 0.05 polls for 50 ms at a time, one of 30 for 100 ms. The deadline is
        // checked between polls, so a wait can overrun by about one poll.
        readSome(std::min(100, static_cast<int>(patience * 1000)));
    }
    return true;
}

double Session::secondsUntil(const std::function<bool(const Emulator&)>& shows, double patience) {
    if (!waitUntil(shows, patience)) throw std::runtime_error("the screen never came");
    return std::chrono::duration<double>(Clock::now() - started_).count();
}

double Session::secondsToShow(const std::string& bytes,
                              const std::function<bool(const Emulator&)>& shows, double patience) {
    // The clock starts before the write, so its cost counts. The condition must be false
    // beforehand, or it is met by the old screen without any reading.
    const auto typed = Clock::now();
    type(bytes);
    const auto deadline = typed + std::chrono::duration<double>(patience);
    while (!shows(emulator_)) {
        if (Clock::now() > deadline) throw std::runtime_error("the echo never came");
        readSome(100);
    }
    return std::chrono::duration<double>(Clock::now() - typed).count();
}

void Session::type(const std::string& bytes) {
    if (write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("typing");
}

bool Session::inRawMode() const {
    termios modes{};
    // On Linux, asking the master gives the modes the program set on the slave.
    return tcgetattr(master_, &modes) == 0 && (modes.c_lflag & ICANON) == 0;
}

long Session::peakKilobytes(double patience) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(patience);
    int status = 0;
    rusage usage{};
    while (wait4(pid_, &status, WNOHANG, &usage) == 0) {
        if (Clock::now() > deadline) throw std::runtime_error("the program did not end");
        // Output is still drained here, since a program blocked on a full terminal buffer would
        // never end.
        readSome(20);
    }
    // Cleared before the status check, so that the destructor leaves the reaped process alone even
    // when this throws.
    pid_ = -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the program did not end well");
    return usage.ru_maxrss;
}

void Session::readSome(int waitMs) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, waitMs) <= 0) return;
    char bytes[65536];
    const ssize_t n = read(master_, bytes, sizeof bytes);
    if (n > 0) emulator_.feed(std::string_view(bytes, static_cast<std::size_t>(n)));
}

}  // namespace poker

#include "support/program_run.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "support/files.h"

namespace poker {

namespace {

// The argument vector, made before fork: the child may only exec.
std::vector<char*> argumentVector(const std::string& binary,
                                  const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// The test's environment with the terminal described as the emulator is,
// whatever the test was started from (CI may have no TERM at all), then with
// `changes` made to it in order: NAME=value sets, a bare NAME removes.
std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) entries.emplace_back(*e);
    std::vector<std::string> steps = {"TERM",          "COLORTERM", "STY",        "TMUX",
                                      "XTERM_VERSION", "LANG",      "LANGUAGE",   "LC_ALL",
                                      "LC_CTYPE",      "LOCPATH",   "TERM=xterm", "LC_ALL=C.UTF-8"};
    steps.insert(steps.end(), changes.begin(), changes.end());
    for (const std::string& step : steps) {
        std::erase_if(entries, [&](const std::string& e) { return nameOf(e) == nameOf(step); });
        if (step.find('=') != std::string::npos) entries.push_back(step);
    }
    return entries;
}

// Tells the test at once when a child could not become the program, instead
// of leaving it to wait its whole patience for a screen that never comes: the
// child writes the step that failed and its errno into a pipe that its exec
// closes, so an empty read means the program is running.
class StartReport {
  public:
    StartReport() {
        if (pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
    }
    ~StartReport() {
        for (int fd : fds_)
            if (fd >= 0) close(fd);
    }
    StartReport(const StartReport&) = delete;
    StartReport& operator=(const StartReport&) = delete;

    // In the child, where only async-signal-safe calls are allowed.
    [[noreturn]] void failed(const char* step, int status) const {
        const int error = errno;
        char said[sizeof error + 64] = {};
        std::memcpy(said, &error, sizeof error);
        const std::size_t length = std::min(std::strlen(step), sizeof said - sizeof error);
        std::memcpy(said + sizeof error, step, length);
        [[maybe_unused]] const ssize_t written = write(fds_[1], said, sizeof error + length);
        _exit(status);
    }

    // In a child that forks the program and does not become it itself.
    void leaveToTheProgram() const { close(fds_[1]); }

    // In the parent, once the child was forked: whether it became the program.
    bool check(pid_t pid, const std::string& binary) {
        if (pid < 0) {
            ADD_FAILURE() << "could not fork to start " << binary << ": " << std::strerror(errno);
            return false;
        }
        close(fds_[1]);
        fds_[1] = -1;
        if (fds_[0] < 0) return true;
        const std::string said = readToEnd(fds_[0]);
        if (said.size() < sizeof(int)) return true;
        int error = 0;
        std::memcpy(&error, said.data(), sizeof error);
        ADD_FAILURE() << "could not start " << binary << ": " << said.substr(sizeof error) << ": "
                      << std::strerror(error);
        return false;
    }

  private:
    int fds_[2] = {-1, -1};
};

struct Launched {
    pid_t pid = -1;
    bool started = false;  // false: the failure is reported, the child ended or never was
    pid_t child = -1;      // what to wait for: the program, or the shell whose job it is
};

// In the shell of a job, once the job ended: ends the same way.
[[noreturn]] void endAsTheJobDid(int status) {
    if (WIFSIGNALED(status)) {
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigaction(WTERMSIG(status), &byDefault, nullptr);
        kill(getpid(), WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

Launched launchOnPty(const Pty& pty, const std::string& binary,
                     const std::vector<std::string>& arguments,
                     const std::filesystem::path& directory, const ProgramOptions& options) {
    const std::string where = directory.string();
    std::vector<char*> argv = argumentVector(binary, arguments);
    const std::vector<std::string> entries = environmentWith(options.environment);
    std::vector<char*> envp;
    for (const std::string& e : entries) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const int terminal = pty.slave();
    const int errors = options.errors;
    const int output = options.output;
    const bool asJob = options.asJob;
    int jobPipe[2] = {-1, -1};
    if (asJob && pipe2(jobPipe, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe for the job's number";
        return {};
    }

    StartReport report;
    const pid_t pid = fork();
    if (pid == 0) {  // only async-signal-safe calls from here to exec
        setsid();
        ioctl(terminal, TIOCSCTTY, 0);
        if (asJob) {
            const pid_t job = fork();
            if (job != 0) {  // the shell: says which the job is, and waits for its end
                report.leaveToTheProgram();
                [[maybe_unused]] const ssize_t said = write(jobPipe[1], &job, sizeof job);
                close(jobPipe[1]);
                int status = 0;
                while (job > 0 && waitpid(job, &status, 0) < 0 && errno == EINTR) {
                }
                endAsTheJobDid(status);
            }
            // The job: a process group of its own, with the terminal.
            sigset_t ttou;
            sigemptyset(&ttou);
            sigaddset(&ttou, SIGTTOU);
            sigprocmask(SIG_BLOCK, &ttou, nullptr);
            setpgid(0, 0);
            tcsetpgrp(terminal, getpgrp());
        }
        for (int fd = 0; fd <= 2; ++fd)
            dup2(fd == 2 && errors >= 0 ? errors : fd == 1 && output >= 0 ? output : terminal, fd);
        rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        // Whatever the test process set aside, the program meets every
        // signal as a shell would leave it.
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        for (int s = 1; s < NSIG; ++s) sigaction(s, &byDefault, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (options.fileSizeLimit) {
            const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) report.failed("setrlimit", 126);
        }
        if (options.user) {
            const auto group = static_cast<gid_t>(*options.user);
            if (setgroups(0, nullptr) != 0 || setgid(group) != 0 || setuid(*options.user) != 0)
                report.failed("becoming its user", 126);
        }
        if (chdir(where.c_str()) != 0) report.failed("entering its directory", 127);
        execve(argv[0], argv.data(), envp.data());
        report.failed("execve", 127);
    }
    pid_t program = pid;
    if (asJob) {
        close(jobPipe[1]);
        if (pid < 0 || read(jobPipe[0], &program, sizeof program) != sizeof program) program = -1;
        close(jobPipe[0]);
    }
    const bool started = report.check(pid, binary) && program > 0;
    return {program, started, pid};
}

}  // namespace

const char* pokerBinary() {
    return std::getenv("POKER_BINARY");
}

pid_t startOnPty(const Pty& pty, const std::string& binary,
                 const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                 const std::vector<std::string>& environment, int errors) {
    ProgramOptions options;
    options.environment = environment;
    options.errors = errors;
    return startOnPty(pty, binary, arguments, directory, options);
}

pid_t startOnPty(const Pty& pty, const std::string& binary,
                 const std::vector<std::string>& arguments, const std::filesystem::path& directory,
                 const ProgramOptions& options) {
    return launchOnPty(pty, binary, arguments, directory, options).pid;
}

PtyRun::PtyRun(const std::string& binary, const std::filesystem::path& directory,
               const ProgramOptions& options, const std::vector<std::string>& arguments)
    : before_(modesOf(pty_.slave())) {
    const Launched launched = launchOnPty(pty_, binary, arguments, directory, options);
    pid_ = launched.pid;
    child_ = launched.child;
    started_ = launched.started;
}

PtyRun::~PtyRun() {
    if (child_ > 0 && !ended_) {
        if (pid_ > 0) kill(pid_, SIGKILL);
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
}

bool PtyRun::exitsWith(int status) {
    const int ended = waitForEnd(child_);
    ended_ = true;  // or killed by now
    return ended != -1 && WIFEXITED(ended) && WEXITSTATUS(ended) == status;
}

bool PtyRun::handedBack() {
    return ended_ && showsTheShell();
}

bool PtyRun::showsTheShell() {
    return sameModes(before_, modesOf(pty_.slave())) && pty_.waitUntil(poker::handedBack);
}

int waitForEnd(pid_t pid, std::chrono::milliseconds patience) {
    if (pid <= 0) return -1;  // never started: nothing of ours to wait for
    const auto deadline = std::chrono::steady_clock::now() + patience;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

Finished runToEnd(const std::string& binary, const std::vector<std::string>& arguments, int input,
                  int output) {
    Finished finished;
    int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1};
    if (pipe(errPipe) != 0 || (output < 0 && pipe(outPipe) != 0)) return finished;
    const int null = open("/dev/null", O_RDONLY);
    std::vector<char*> argv = argumentVector(binary, arguments);
    StartReport report;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(input >= 0 ? input : null, 0);
        dup2(output >= 0 ? output : outPipe[1], 1);
        dup2(errPipe[1], 2);
        execv(argv[0], argv.data());
        report.failed("execv", 127);
    }
    report.check(pid, binary);
    close(null);
    close(errPipe[1]);
    if (outPipe[1] >= 0) close(outPipe[1]);

    // Both pipes at once, so that a full one never stalls the child.
    std::string* sinks[2] = {&finished.output, &finished.errors};
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while ((fds[0].fd >= 0 || fds[1].fd >= 0) && std::chrono::steady_clock::now() < deadline) {
        if (poll(fds, 2, 100) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
    }
    for (const pollfd& fd : fds)
        if (fd.fd >= 0) close(fd.fd);
    finished.status = waitForEnd(pid);
    return finished;
}

}  // namespace poker

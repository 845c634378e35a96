// Linux: the program is copied once into a sealed in-memory file; that copy is
// hashed and that copy is executed, so a file swapped on disk after the check
// can never run.

#include "service/hub/core_process.h"

#include "service/hub/sha256.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/close_range.h>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace quorvel::service::detail {

struct HeldProgram {
    int fd = -1; // read-only descriptor of the sealed copy
    // The copy is always executable, so the file's own permission is kept
    // here and honoured at the start, as a direct exec would.
    bool executable = false;
};

struct RunningCore {
    pid_t pid = -1;
};

void HeldProgramDeleter::operator()(HeldProgram *program) const
{
    if (program->fd >= 0)
        ::close(program->fd);
    delete program;
}

void RunningCoreDeleter::operator()(RunningCore *core) const
{
    delete core;
}

namespace {

bool writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const auto written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

HeldProgramPtr holdProgram(const std::string &path, std::string &digest, std::uint64_t maxSize)
{
    digest.clear();
    // The system reads a name only up to its first NUL: another file would be
    // checked than the one named.
    if (path.find('\0') != std::string::npos)
        return nullptr;
    // Opening a FIFO without O_NONBLOCK waits for a writer, for ever if none
    // comes; the type is checked right after the open instead.
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (file < 0)
        return nullptr;
    struct stat info {};
    // The whole file is copied into memory: its size is checked before that.
    if (::fstat(file, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0
        || static_cast<std::uint64_t>(info.st_size) > maxSize) {
        ::close(file);
        return nullptr;
    }
    const int copy = ::memfd_create("QuorvelCore", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (copy < 0) {
        ::close(file);
        return nullptr;
    }
    bool ok = true;
    const bool executable = (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
    std::uint64_t total = 0;
    Sha256 hash;
    std::array<char, 4096> chunk{};
    while (ok) {
        const auto got = ::read(file, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        const auto size = static_cast<std::size_t>(got);
        total += size;
        if (total > maxSize) { // it grew after the check
            ok = false;
            break;
        }
        hash.update(chunk.data(), size);
        if (!writeAll(copy, chunk.data(), size)) {
            ok = false;
            break;
        }
    }
    ::close(file);
    constexpr int kSeals = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;
    if (ok && ::fcntl(copy, F_ADD_SEALS, kSeals) != 0)
        ok = false;
    // Execution refuses a file that is open for writing, so keep only a
    // read-only descriptor of the sealed copy.
    int readOnly = -1;
    if (ok) {
        const std::string self = "/proc/self/fd/" + std::to_string(copy);
        readOnly = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
        ok = readOnly >= 0;
    }
    ::close(copy);
    if (!ok) {
        if (readOnly >= 0)
            ::close(readOnly);
        return nullptr;
    }
    digest = hash.finishHex();
    return HeldProgramPtr(new HeldProgram{readOnly, executable});
}

std::string systemErrorText(int code)
{
    return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

LaunchResult launch(HeldProgram &program, const std::string &path, const std::string &arg)
{
    LaunchResult result;
    if (!program.executable) {
        result.error = systemErrorText(EACCES);
        return result;
    }
    int errPipe[2] = {-1, -1};
    int statusPipe[2] = {-1, -1};
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        result.error = systemErrorText(errno);
        return result;
    }
    if (::pipe2(statusPipe, O_CLOEXEC) != 0) {
        result.error = systemErrorText(errno);
        ::close(errPipe[0]);
        ::close(errPipe[1]);
        return result;
    }
    // Everything the child needs is prepared before fork: after it only
    // async-signal-safe calls are allowed.
    std::string argv0 = path;
    std::string argv1 = arg;
    char *argv[] = {argv0.data(), argv1.data(), nullptr};
    char emptyPath[] = "";
    // Bound of the fall-back loop below, read before fork (getrlimit is not
    // async-signal-safe).
    int descriptorBound = 1 << 20;
    if (rlimit limit {}; ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        descriptorBound = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20));

    const pid_t pid = ::fork();
    if (pid == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigaction(SIGPIPE, &dfl, nullptr);
        // Only standard input, output and error reach the core: the helper's
        // listening socket and its callers' connections (which the socket
        // library opens without close-on-exec) would otherwise outlive a
        // helper restart and keep its port bound.
        if (::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC) != 0) {
            for (int fd = 3; fd < descriptorBound; ++fd)
                ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        if (::dup2(errPipe[1], STDERR_FILENO) >= 0)
            ::syscall(SYS_execveat, program.fd, emptyPath, argv, environ, AT_EMPTY_PATH);
        const int code = errno;
        [[maybe_unused]] auto ignored = ::write(statusPipe[1], &code, sizeof code);
        ::_exit(127);
    }
    const int forkError = errno;
    ::close(errPipe[1]);
    ::close(statusPipe[1]);
    if (pid < 0) {
        ::close(errPipe[0]);
        ::close(statusPipe[0]);
        result.error = systemErrorText(forkError);
        return result;
    }
    int childError = 0;
    ssize_t got = 0;
    do {
        got = ::read(statusPipe[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    ::close(statusPipe[0]);
    if (got == static_cast<ssize_t>(sizeof childError)) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        ::close(errPipe[0]);
        result.error = systemErrorText(childError);
        return result;
    }
    result.core = RunningCorePtr(new RunningCore{pid});
    result.stderrRead = errPipe[0];
    return result;
}

void terminateAndWait(RunningCore &core)
{
    // The child is reaped only here, so its id cannot be reused by another
    // process while it is recorded.
    ::kill(core.pid, SIGKILL);
    int status = 0;
    while (::waitpid(core.pid, &status, 0) < 0 && errno == EINTR) {
    }
}

std::int64_t processId(const RunningCore &core)
{
    return core.pid;
}

void drainPipe(std::intptr_t pipe, StderrCollector &sink)
{
    const int fd = static_cast<int>(pipe);
    std::array<char, 8192> buffer{};
    while (true) {
        const auto got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        sink.feed(buffer.data(), static_cast<std::size_t>(got));
    }
    sink.finish();
    ::close(fd);
}

void closePipe(std::intptr_t pipe)
{
    ::close(static_cast<int>(pipe));
}

} // namespace quorvel::service::detail

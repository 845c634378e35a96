#include "test_support.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char **environ;

namespace quorvel::service::test {

TempDir::TempDir()
{
    // Short paths: a pipe name must fit a Unix socket address.
    std::string pattern = "/tmp/qhs-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::pipe(int n) const
{
    return (path_ / ("QuorvelCore_" + std::to_string(n))).string();
}

std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::filesystem::path &path, const std::string &content, unsigned mode)
{
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
    }
    ::chmod(path.c_str(), mode);
}

std::string fixtureArgs(const std::string &pipe)
{
    return readFile(pipe + ".args");
}

void prepareReady(const std::string &pipe)
{
    if (::mkfifo((pipe + ".ready").c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed");
}

bool awaitReady(const std::string &pipe, std::chrono::milliseconds limit)
{
    // Non-blocking, so a core that never starts cannot hold the test in open.
    const int fd = ::open((pipe + ".ready").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open the ready FIFO");
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool ready = false;
    while (!ready) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline
                                                                               - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd entry{fd, POLLIN, 0};
        const int polled = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            break;
        char byte = 0;
        const auto got = ::read(fd, &byte, 1);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        ready = got == 1;
        if (got == 0)
            break; // the writer left without reporting
    }
    ::close(fd);
    return ready;
}

bool isRunning(long pid)
{
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return false;
    const auto stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

Child::Child(const std::vector<std::string> &argv, const std::filesystem::path &errFile,
             const std::filesystem::path &folder, bool withInput)
    : errFile_(errFile)
{
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    if ((withInput && ::pipe2(in, O_CLOEXEC) != 0) || ::pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (withInput)
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    std::vector<std::string> copies = argv;
    std::vector<char *> pointers;
    for (auto &arg : copies)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    const int error = ::posix_spawn(&pid_, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (withInput)
        ::close(in[0]);
    ::close(out[1]);
    in_ = in[1];
    out_ = out[0];
    if (error != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + argv.at(0) + ": " + std::strerror(error));
    }
}

Child::~Child()
{
    closeInput();
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (out_ >= 0)
        ::close(out_);
}

bool Child::fill(std::chrono::steady_clock::time_point deadline)
{
    while (true) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd entry{out_, POLLIN, 0};
        const int polled = ::poll(&entry, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return false;
        char chunk[512];
        const auto got = ::read(out_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            ended_ = true;
        else
            buffer_.append(chunk, static_cast<std::size_t>(got));
        return true;
    }
}

std::optional<std::string> Child::readLine(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (buffer_.find('\n') == std::string::npos) {
        if (ended_ || !fill(deadline))
            return std::nullopt;
    }
    const auto end = buffer_.find('\n');
    auto line = buffer_.substr(0, end);
    buffer_.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::optional<std::string> Child::readAll(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ended_) {
        if (!fill(deadline))
            return std::nullopt;
    }
    return std::exchange(buffer_, {});
}

bool Child::write(const std::string &text)
{
    return in_ >= 0 && ::write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

void Child::closeInput()
{
    if (in_ >= 0)
        ::close(in_);
    in_ = -1;
}

std::optional<int> Child::wait(std::chrono::milliseconds limit)
{
    if (status_)
        return status_;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A bounded poll: at most limit / 5 ms rounds.
    while (true) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return status_;
        }
        if (done < 0 && errno != EINTR)
            return std::nullopt;
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    status_ = 128 + SIGKILL;
    return std::nullopt;
}

std::string Child::errorOutput() const
{
    return readFile(errFile_);
}

} // namespace quorvel::service::test

#include "test_support.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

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

void awaitReady(const std::string &pipe)
{
    const int fd = ::open((pipe + ".ready").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open the ready FIFO");
    char byte = 0;
    [[maybe_unused]] const auto got = ::read(fd, &byte, 1);
    ::close(fd);
}

bool isRunning(long pid)
{
    if (::kill(static_cast<pid_t>(pid), 0) != 0)
        return false;
    const auto stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

} // namespace quorvel::service::test

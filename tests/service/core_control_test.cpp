// Core control with real processes: the fixture core built next to this test
// (genuine) and the same source built as a different file (impostor).

#include "service/hub/core_control.h"
#include "service/hub/sha256.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quorvel::service {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

const std::string kGenuine = QUORVEL_FIXTURE_CORE;
const std::string kImpostor = QUORVEL_FIXTURE_IMPOSTOR;

std::string identityOf(const std::string &pipe)
{
    const auto args = test::fixtureArgs(pipe);
    return args.substr(0, args.find('\n'));
}

long pidOf(const std::string &pipe)
{
    const auto args = test::fixtureArgs(pipe);
    const auto first = args.find('\n');
    return std::stol(args.substr(first + 1));
}

class CoreControlTest : public ::testing::Test {
protected:
    TempDir dir;
    CoreControl control{FileDigest(kGenuine)};

    /// Starts a waiting fixture core on `pipe` and returns its process id.
    long startWaiting(const std::string &pipe, const std::string &program = kGenuine)
    {
        test::prepareReady(pipe);
        EXPECT_EQ(control.StartCore({program, pipe}), "");
        EXPECT_TRUE(test::awaitReady(pipe)) << control.logRing().joined();
        return pidOf(pipe);
    }

    /// StartCore on a thread of its own, bounded: nullopt when it has not
    /// answered within the limit. A start caught in opening a FIFO is then
    /// released by a writer, so the test ends either way.
    std::optional<std::string> startWithin(CoreControl &own, const StartParams &params,
                                           std::chrono::milliseconds limit)
    {
        auto answer = std::async(std::launch::async, [&] { return own.StartCore(params); });
        if (answer.wait_for(limit) == std::future_status::ready)
            return answer.get();
        for (int i = 0; i < 100 && answer.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready; ++i) {
            const int writer = ::open(params.path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
        }
        answer.wait();
        return std::nullopt;
    }
};

TEST_F(CoreControlTest, FixturesDiffer)
{
    ASSERT_EQ(control.expectedDigest().size(), 64u);
    ASSERT_NE(FileDigest(kImpostor), control.expectedDigest());
}

TEST_F(CoreControlTest, RefusedStartsLeaveTheRunningCoreAlone)
{
    const auto pipe = dir.pipe(0);
    const long running = startWaiting(pipe);
    ASSERT_TRUE(test::isRunning(running));

    const auto fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0700), 0);
    const auto huge = dir.path() / "huge";
    test::writeFile(huge, "", 0700);
    std::filesystem::resize_file(huge, kMaxCoreProgramSize + 1); // sparse: nothing is written

    struct Case {
        std::string name;
        std::string path;
        std::string computed;
    };
    const std::vector<Case> cases = {
        {"impostor", kImpostor, FileDigest(kImpostor)},
        {"missing", (dir.path() / "missing").string(), ""},
        {"folder", dir.path().string(), ""},
        {"device", "/dev/zero", ""},
        // Opening a FIFO without a writer must not wait for one.
        {"FIFO", fifo.string(), ""},
        // Refused by its size, before a byte is copied.
        {"larger than the limit", huge.string(), ""},
        // Cut at the NUL, the name would be the genuine core.
        {"NUL in the name", kGenuine + std::string(1, '\0') + "/other", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(startWithin(control, {c.path, dir.pipe(10)}, std::chrono::seconds(10)),
                  "The SHA256 hash of the program requesting execution is: " + c.computed
                      + ". The helper program only allows execution of applications with the SHA256 hash: "
                      + control.expectedDigest() + ".");
        EXPECT_EQ(control.recordedProcessId(), running);
        EXPECT_TRUE(test::isRunning(running));
        EXPECT_FALSE(fs::exists(dir.pipe(10) + ".args"));
    }
    EXPECT_TRUE(control.logRing().snapshot().empty());
}

TEST_F(CoreControlTest, SizeLimitHoldsAtItsBoundary)
{
    constexpr std::uint64_t kLimit = 4096;
    struct Case {
        std::size_t size;
        bool read;
    };
    const std::vector<Case> cases = {{0, true}, {kLimit, true}, {kLimit + 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        const auto file = dir.path() / ("sized" + std::to_string(c.size));
        const std::string content(c.size, 'q');
        test::writeFile(file, content, 0700);
        CoreControl own(control.expectedDigest(), kLimit);
        const auto computed = c.read ? Sha256::hexOf(content.data(), content.size()) : std::string();
        EXPECT_EQ(own.StartCore({file.string(), dir.pipe(10)}), mismatchText(computed, own.expectedDigest()));
    }
}

TEST_F(CoreControlTest, StartedCoreHoldsOnlyTheStandardStreams)
{
    // Descriptors the helper holds while it starts a core, opened here
    // without close-on-exec as the socket library opens its own.
    enum class Kind { Listener, Connection, Pipe, File };
    const std::vector<std::pair<const char *, Kind>> cases = {
        {"listening socket", Kind::Listener},
        {"connection", Kind::Connection},
        {"pipe", Kind::Pipe},
        {"file", Kind::File},
    };
    int n = 5;
    for (const auto &[name, kind] : cases) {
        SCOPED_TRACE(name);
        std::vector<int> held;
        if (kind == Kind::Listener || kind == Kind::Connection) {
            const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t length = sizeof address;
            ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
            ASSERT_EQ(::listen(listener, 4), 0);
            held.push_back(listener);
            if (kind == Kind::Connection) {
                ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
                const int client = ::socket(AF_INET, SOCK_STREAM, 0);
                ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
                held.push_back(client);
                held.push_back(::accept(listener, nullptr, nullptr));
            }
        } else if (kind == Kind::Pipe) {
            int ends[2];
            ASSERT_EQ(::pipe(ends), 0);
            held.insert(held.end(), {ends[0], ends[1]});
        } else {
            held.push_back(::open(kGenuine.c_str(), O_RDONLY));
        }
        for (int fd : held)
            ASSERT_GE(fd, 0);

        const auto pipe = dir.pipe(n);
        n += 10;
        CoreControl own(control.expectedDigest());
        ASSERT_EQ(own.StartCore({kGenuine, pipe}), "");
        ASSERT_TRUE(own.waitForReaders(test::kChildLimit)) << own.logRing().joined();
        auto listed = test::readFile(pipe + ".fds");
        std::vector<int> fds;
        for (std::size_t at = 0; at < listed.size();) {
            const auto end = listed.find('\n', at);
            fds.push_back(std::stoi(listed.substr(at, end - at)));
            at = end == std::string::npos ? listed.size() : end + 1;
        }
        std::sort(fds.begin(), fds.end());
        EXPECT_EQ(fds, (std::vector<int>{0, 1, 2})) << listed << own.logRing().joined();
        for (int fd : held)
            ::close(fd);
    }
}

TEST_F(CoreControlTest, RightDigestReplacesTheCoreWithTheExactArgument)
{
    const long first = startWaiting(dir.pipe(0));
    const auto second = dir.pipe(10);
    const long replacement = startWaiting(second);
    // The old core was terminated and reaped before the new one started.
    EXPECT_FALSE(test::isRunning(first));
    EXPECT_TRUE(test::isRunning(replacement));
    EXPECT_EQ(control.recordedProcessId(), replacement);
    EXPECT_EQ(test::fixtureArgs(second), "genuine\n" + std::to_string(replacement) + "\n1\n" + second + "\n");

    control.StopCore();
    EXPECT_FALSE(test::isRunning(replacement));
    EXPECT_EQ(control.recordedProcessId(), std::nullopt);
    control.StopCore(); // an empty slot is fine
    EXPECT_EQ(control.StopRoute(), "");
}

TEST_F(CoreControlTest, WhatRunsIsWhatWasHashed)
{
    enum class Swap { Rename, Overwrite };
    struct Case {
        const char *name;
        std::string before;
        std::string after;
        Swap swap;
        bool starts;
    };
    const std::vector<Case> cases = {
        {"genuine renamed away for impostor", kGenuine, kImpostor, Swap::Rename, true},
        {"genuine overwritten with impostor", kGenuine, kImpostor, Swap::Overwrite, true},
        {"impostor renamed away for genuine", kImpostor, kGenuine, Swap::Rename, false},
        {"impostor overwritten with genuine", kImpostor, kGenuine, Swap::Overwrite, false},
    };
    int n = 20;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto program = dir.path() / ("core" + std::to_string(n));
        const auto pipe = dir.pipe(n);
        n += 10;
        fs::copy_file(c.before, program);
        fs::permissions(program, fs::perms::owner_all);
        control.setAfterDigestHook([&] {
            if (c.swap == Swap::Rename) {
                const auto staged = program.string() + ".staged";
                fs::copy_file(c.after, staged);
                fs::permissions(staged, fs::perms::owner_all);
                fs::rename(staged, program);
            } else {
                std::ofstream(program, std::ios::binary | std::ios::trunc) << test::readFile(c.after);
            }
        });
        if (c.starts) {
            test::prepareReady(pipe);
            ASSERT_EQ(control.StartCore({program.string(), pipe}), "");
            ASSERT_TRUE(test::awaitReady(pipe)) << control.logRing().joined();
            EXPECT_EQ(identityOf(pipe), "genuine");
        } else {
            EXPECT_NE(control.StartCore({program.string(), pipe}), "");
            EXPECT_EQ(control.recordedProcessId(), std::nullopt);
            EXPECT_FALSE(fs::exists(pipe + ".args"));
        }
        control.setAfterDigestHook({});
        control.StopCore();
    }
}

TEST_F(CoreControlTest, CollectsStandardErrorIntoTheRing)
{
    struct Case {
        int pipe;
        std::size_t size;
        std::string oldest;
        std::string newest;
    };
    const std::vector<Case> cases = {
        {1, 3, "a\n", "c\n"},
        {2, 100, "line 51\n", "line 150\n"},
        // After the line that is not UTF-8 the reader keeps draining: the
        // core writes far more than a pipe holds and still reaches "last".
        {3, 100, "after 19902\n", "last\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pipe);
        CoreControl fresh(FileDigest(kGenuine));
        ASSERT_EQ(fresh.StartCore({kGenuine, dir.pipe(c.pipe)}), "");
        ASSERT_TRUE(fresh.waitForReaders(test::kChildLimit)) << fresh.logRing().joined();
        const auto entries = fresh.logRing().snapshot();
        ASSERT_EQ(entries.size(), c.size);
        EXPECT_EQ(entries.front(), c.oldest);
        EXPECT_EQ(entries.back(), c.newest);
        for (const auto &entry : entries)
            EXPECT_EQ(entry.find("bad"), std::string::npos);
    }
}

TEST_F(CoreControlTest, CoreThatEndedStaysRecordedUntilStopped)
{
    ASSERT_EQ(control.StartCore({kGenuine, dir.pipe(4)}), "");
    // The core has ended and closed its error output.
    ASSERT_TRUE(control.waitForReaders(test::kChildLimit)) << control.logRing().joined();
    const auto pid = control.recordedProcessId();
    ASSERT_TRUE(pid.has_value());
    EXPECT_EQ(*pid, pidOf(dir.pipe(4)));
    control.StopCore();
    EXPECT_EQ(control.recordedProcessId(), std::nullopt);
}

TEST_F(CoreControlTest, FailedCreationIsLoggedAndLeavesNoCore)
{
    const auto withoutExecBit = dir.path() / "core-without-exec-bit";
    fs::copy_file(kGenuine, withoutExecBit);
    fs::permissions(withoutExecBit, fs::perms::owner_read | fs::perms::owner_write);
    const auto text = dir.path() / "not-a-program";
    test::writeFile(text, "just text\n", 0700);

    struct Case {
        fs::path program;
        bool coreRunsBefore;
        std::string error;
    };
    const std::vector<Case> cases = {
        {withoutExecBit, true, "Permission denied (os error 13)"},
        {text, false, "Exec format error (os error 8)"},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error);
        CoreControl own(FileDigest(c.program.string()));
        std::optional<long> before;
        if (c.coreRunsBefore) {
            const auto pipe = dir.pipe(n);
            test::prepareReady(pipe);
            ASSERT_EQ(own.StartCore({kGenuine, pipe}), "");
            ASSERT_TRUE(test::awaitReady(pipe)) << own.logRing().joined();
            before = pidOf(pipe);
        }
        EXPECT_EQ(own.StartCore({c.program.string(), dir.pipe(n + 1)}), c.error);
        EXPECT_EQ(own.recordedProcessId(), std::nullopt);
        if (before) {
            EXPECT_FALSE(test::isRunning(*before));
        }
        ASSERT_FALSE(own.logRing().snapshot().empty());
        EXPECT_EQ(own.logRing().snapshot().back(), c.error + "\n");
        n += 10;
    }
}

TEST_F(CoreControlTest, ConcurrentStartsLeaveOneRecordedCore)
{
    std::string a;
    std::string b;
    std::thread first([&] { a = control.StartCore({kGenuine, dir.pipe(60)}); });
    std::thread second([&] { b = control.StartCore({kGenuine, dir.pipe(70)}); });
    first.join();
    second.join();
    EXPECT_EQ(a, "");
    EXPECT_EQ(b, "");
    const auto recorded = control.recordedProcessId();
    ASSERT_TRUE(recorded.has_value());
    EXPECT_TRUE(test::isRunning(*recorded));
}

} // namespace
} // namespace quorvel::service

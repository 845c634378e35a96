// Core control with real processes: the fixture core built next to this test
// (genuine) and the same source built as a different file (impostor).

#include "service/hub/core_control.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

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
        test::awaitReady(pipe);
        return pidOf(pipe);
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

    struct Case {
        std::string path;
        std::string computed;
    };
    const std::vector<Case> cases = {
        {kImpostor, FileDigest(kImpostor)},
        {(dir.path() / "missing").string(), ""},
        {dir.path().string(), ""}, // a folder cannot be read
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(control.StartCore({c.path, dir.pipe(10)}),
                  "The SHA256 hash of the program requesting execution is: " + c.computed
                      + ". The helper program only allows execution of applications with the SHA256 hash: "
                      + control.expectedDigest() + ".");
        EXPECT_EQ(control.recordedProcessId(), running);
        EXPECT_TRUE(test::isRunning(running));
        EXPECT_FALSE(fs::exists(dir.pipe(10) + ".args"));
    }
    EXPECT_TRUE(control.logRing().snapshot().empty());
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
            test::awaitReady(pipe);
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
        fresh.waitForReaders();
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
    control.waitForReaders(); // the core has ended and closed its error output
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
            test::awaitReady(pipe);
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

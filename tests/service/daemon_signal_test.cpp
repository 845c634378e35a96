// The Linux daemon as a real process: SIGTERM and SIGINT stop the core it
// started and end the daemon with status 0; refusals at start-up exit 1.

#include "service/hub/core_control.h"
#include "service/hub/helper_secret.h"
#include "service/linux/daemon.h"

#include "raw_http.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <quorvel/build_settings.h>

#include <csignal>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::service {
namespace {

/// Starts the daemon; its standard error goes to a file in `dir`.
std::unique_ptr<test::Child> spawnDaemon(const std::vector<std::string> &args, const test::TempDir &dir)
{
    return std::make_unique<test::Child>(args, dir.path() / "daemon.err");
}

/// Lowers this process's soft descriptor limit while it lives, so a child
/// started meanwhile inherits the lower limit.
class SoftDescriptorLimit {
public:
    explicit SoftDescriptorLimit(rlim_t soft)
    {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = soft;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~SoftDescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    SoftDescriptorLimit(const SoftDescriptorLimit &) = delete;
    SoftDescriptorLimit &operator=(const SoftDescriptorLimit &) = delete;

private:
    rlimit saved_{};
};

/// The port of the daemon's first line; 0 (with a failure naming the
/// daemon's error output) when it did not report listening in time.
std::uint16_t portOf(test::Child &daemon)
{
    const auto line = daemon.readLine();
    const std::string prefix = "listening on 127.0.0.1:";
    if (!line || line->rfind(prefix, 0) != 0) {
        ADD_FAILURE() << "the daemon did not report listening: " << line.value_or("(nothing)") << "\n"
                      << daemon.errorOutput();
        return 0;
    }
    return static_cast<std::uint16_t>(std::stoi(line->substr(prefix.size())));
}

TEST(HelperDaemon, StopSignalsStopTheCoreAndExitCleanly)
{
    struct Case {
        int signal;
        bool installed; // the installed program (build digest) or the test entry (fixture digest)
    };
    const std::vector<Case> cases = {{SIGTERM, false}, {SIGINT, false}, {SIGTERM, true}, {SIGINT, true}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.installed ? " installed" : " test entry"));
        test::TempDir dir;
        const auto secret = (dir.path() / "secret").string();
        test::writeFile(secret, std::string(test::kSecret) + "\n", 0600);
        std::vector<std::string> args;
        if (c.installed)
            args = {QUORVEL_INSTALLED_DAEMON};
        else
            args = {QUORVEL_DAEMON_HOST, FileDigest(QUORVEL_FIXTURE_CORE)};
        args.insert(args.end(), {"--secret-file", secret, "--port", "0"});
        auto daemon = spawnDaemon(args, dir);
        const auto port = portOf(*daemon);
        ASSERT_NE(port, 0);

        long core = -1;
        if (!c.installed) {
            const auto pipe = dir.pipe(n);
            n += 10;
            test::prepareReady(pipe);
            const auto reply = test::send(port, "POST", "/start", test::kTokenHeader,
                                          std::string("[\"") + QUORVEL_FIXTURE_CORE + "\",\"" + pipe + "\"]");
            ASSERT_EQ(reply.status, 200);
            ASSERT_EQ(reply.body, "");
            ASSERT_TRUE(test::awaitReady(pipe)) << daemon->errorOutput();
            const auto args = test::fixtureArgs(pipe);
            core = std::stol(args.substr(args.find('\n') + 1));
            EXPECT_TRUE(test::isRunning(core));
        } else {
            EXPECT_EQ(test::send(port, "GET", "/ping").body, quorvel::build::kCoreSha256);
        }

        ASSERT_EQ(::kill(daemon->pid(), c.signal), 0);
        EXPECT_EQ(daemon->wait(), 0) << daemon->errorOutput();
        EXPECT_EQ(daemon->readLine(), "stopped by signal " + std::to_string(c.signal)) << daemon->errorOutput();
        if (core > 0) {
            EXPECT_FALSE(test::isRunning(core)); // reaped by the daemon, not orphaned
        }
    }
}

TEST(HelperDaemon, IdleAndSlowConnectionsLeavePingAnswering)
{
    // Far more connections than the daemon has descriptors: each sends the
    // same bytes and then nothing more.
    constexpr rlim_t kDescriptors = 64;
    constexpr int kConnections = 100;
    struct Case {
        const char *name;
        std::string sent;
    };
    const std::vector<Case> cases = {
        {"nothing sent", ""},
        {"part of a request line", "GET /pi"},
        {"headers without their end", "GET /ping HTTP/1.1\r\nHost: x\r\n"},
        {"body cut short", "POST /start HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{"},
        {"kept alive after a reply", "GET /ping HTTP/1.1\r\nHost: x\r\n\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto secret = (dir.path() / "secret").string();
        test::writeFile(secret, std::string(test::kSecret) + "\n", 0600);
        std::unique_ptr<test::Child> daemon;
        {
            SoftDescriptorLimit limit(kDescriptors);
            daemon = spawnDaemon({QUORVEL_DAEMON_HOST, "digest", "--secret-file", secret, "--port", "0"}, dir);
        }
        const auto port = portOf(*daemon);
        ASSERT_NE(port, 0);
        std::vector<int> fds;
        for (int i = 0; i < kConnections; ++i) {
            const int fd = test::connectTo(port, std::chrono::seconds(2));
            fds.push_back(fd);
            if (!c.sent.empty()) {
                ASSERT_EQ(::send(fd, c.sent.data(), c.sent.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.sent.size()));
            }
        }
        // The client gives ping 2 s.
        std::vector<test::RawReply> replies;
        try {
            replies = test::exchange(port, "GET /ping HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
                                     std::chrono::seconds(2));
        } catch (const std::runtime_error &e) {
            ADD_FAILURE() << e.what() << "\n" << daemon->errorOutput();
        }
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].status, 200);
        EXPECT_EQ(replies[0].body, "digest");
        for (int fd : fds)
            ::close(fd);
        ASSERT_EQ(::kill(daemon->pid(), SIGTERM), 0);
        EXPECT_EQ(daemon->wait(), 0) << daemon->errorOutput();
    }
}

TEST(HelperDaemon, RefusesToServeWithoutAUsableSecret)
{
    struct Case {
        const char *name;
        std::optional<std::string> content;
        unsigned mode;
        std::string errorPart;
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, 0600, "cannot open"},
        {"readable by others", std::string(test::kSecret), 0644, "closed to other users"},
        {"not a secret", std::string("secret"), 0600, "64 lower-case"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto secret = (dir.path() / "secret").string();
        if (c.content)
            test::writeFile(secret, *c.content, c.mode);
        auto daemon = spawnDaemon({QUORVEL_INSTALLED_DAEMON, "--secret-file", secret, "--port", "0"}, dir);
        EXPECT_EQ(daemon->wait(), 1) << daemon->errorOutput();
        EXPECT_EQ(daemon->readAll(), "");
        const auto error = daemon->errorOutput();
        EXPECT_EQ(error.rfind("Error: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    }
}

TEST(HelperDaemon, CreatesASecretForTheInstallingUsersGroup)
{
    test::TempDir dir;
    const auto path = (dir.path() / "etc" / "helper-secret").string();
    ASSERT_EQ(createSecretFile(path, ::getegid()), "");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(info.st_gid, ::getegid());
    std::string error;
    const auto first = loadSecretFile(path, error);
    EXPECT_EQ(first.size(), 64u) << error;
    // A new installation replaces the secret.
    ASSERT_EQ(createSecretFile(path, ::getegid()), "");
    EXPECT_NE(loadSecretFile(path, error), first);
}

} // namespace
} // namespace quorvel::service

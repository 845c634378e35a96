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
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace quorvel::service {
namespace {

struct Daemon {
    pid_t pid = -1;
    int out = -1;
    int err = -1;

    std::string readLine(int fd) const
    {
        std::string line;
        char c = 0;
        while (::read(fd, &c, 1) == 1 && c != '\n')
            line.push_back(c);
        return line;
    }
    std::string readAll(int fd) const
    {
        std::string all;
        char buffer[512];
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            all.append(buffer, static_cast<std::size_t>(n));
        return all;
    }
    int wait() const
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

Daemon spawnDaemon(std::vector<std::string> args)
{
    int out[2];
    int err[2];
    EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
    EXPECT_EQ(::pipe2(err, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    std::vector<char *> argv;
    for (auto &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    Daemon daemon;
    EXPECT_EQ(::posix_spawn(&daemon.pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    daemon.out = out[0];
    daemon.err = err[0];
    return daemon;
}

std::uint16_t portFrom(const std::string &line)
{
    const std::string prefix = "listening on 127.0.0.1:";
    EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
    return static_cast<std::uint16_t>(std::stoi(line.substr(prefix.size())));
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
        auto daemon = spawnDaemon(args);
        const auto port = portFrom(daemon.readLine(daemon.out));

        long core = -1;
        if (!c.installed) {
            const auto pipe = dir.pipe(n);
            n += 10;
            test::prepareReady(pipe);
            const auto reply = test::send(port, "POST", "/start", test::kTokenHeader,
                                          std::string("[\"") + QUORVEL_FIXTURE_CORE + "\",\"" + pipe + "\"]");
            ASSERT_EQ(reply.status, 200);
            ASSERT_EQ(reply.body, "");
            test::awaitReady(pipe);
            const auto args = test::fixtureArgs(pipe);
            core = std::stol(args.substr(args.find('\n') + 1));
            EXPECT_TRUE(test::isRunning(core));
        } else {
            EXPECT_EQ(test::send(port, "GET", "/ping").body, quorvel::build::kCoreSha256);
        }

        ASSERT_EQ(::kill(daemon.pid, c.signal), 0);
        EXPECT_EQ(daemon.wait(), 0);
        EXPECT_EQ(daemon.readLine(daemon.out), "stopped by signal " + std::to_string(c.signal));
        if (core > 0) {
            EXPECT_FALSE(test::isRunning(core)); // reaped by the daemon, not orphaned
        }
        ::close(daemon.out);
        ::close(daemon.err);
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
        auto daemon = spawnDaemon({QUORVEL_INSTALLED_DAEMON, "--secret-file", secret, "--port", "0"});
        EXPECT_EQ(daemon.wait(), 1);
        EXPECT_EQ(daemon.readAll(daemon.out), "");
        const auto error = daemon.readAll(daemon.err);
        EXPECT_EQ(error.rfind("Error: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        ::close(daemon.out);
        ::close(daemon.err);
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

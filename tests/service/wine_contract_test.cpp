// The cross-built Windows helper under wine: the HTTP contract table, core
// control with a Windows fixture core (including a swap attempt between check
// and start), and the service entry started from a console.

#include "service/hub/core_control.h"

#include "http_contract_cases.h"
#include "raw_http.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace quorvel::service {
namespace {

namespace fs = std::filesystem;

/// "Z:\..." for a Linux path; wine maps drive Z: to "/".
std::string windowsPath(const fs::path &path)
{
    std::string out = "Z:" + path.string();
    for (auto &c : out) {
        if (c == '/')
            c = '\\';
    }
    return out;
}

struct WineProcess {
    pid_t pid = -1;
    int in = -1;  // its standard input
    int out = -1; // its standard output

    static WineProcess spawn(const std::vector<std::string> &args, const fs::path &folder, const fs::path &errFile)
    {
        int in[2];
        int out[2];
        EXPECT_EQ(::pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(out, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        std::vector<std::string> all = {QUORVEL_WINE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char *> argv;
        for (auto &arg : all)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        WineProcess process;
        EXPECT_EQ(::posix_spawn(&process.pid, QUORVEL_WINE, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        process.in = in[1];
        process.out = out[0];
        return process;
    }

    std::string readLine() const
    {
        std::string line;
        char c = 0;
        while (::read(out, &c, 1) == 1 && c != '\n')
            line.push_back(c);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return line;
    }

    std::string ask(const std::string &command) const
    {
        const auto line = command + "\n";
        EXPECT_EQ(::write(in, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        return readLine();
    }

    int finish()
    {
        if (in >= 0)
            ::close(in);
        in = -1;
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (out >= 0)
            ::close(out);
        out = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

class WineHelperTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string digest = FileDigest(QUORVEL_WINDOWS_FIXTURE_CORE);
    WineProcess host;
    std::uint16_t port = 0;

    void SetUp() override
    {
        ASSERT_EQ(digest.size(), 64u);
        const auto secret = dir.path() / "secret";
        test::writeFile(secret, std::string(test::kSecret) + "\n", 0600);
        host = WineProcess::spawn({QUORVEL_WINDOWS_API_HOST, digest, windowsPath(secret)}, dir.path(),
                                  dir.path() / "host.err");
        const auto line = host.readLine();
        const std::string prefix = "listening on 127.0.0.1:";
        ASSERT_EQ(line.rfind(prefix, 0), 0u) << line << test::readFile(dir.path() / "host.err");
        port = static_cast<std::uint16_t>(std::stoi(line.substr(prefix.size())));
    }

    void TearDown() override
    {
        if (host.pid > 0) {
            EXPECT_EQ(host.finish(), 0);
        }
    }

    test::RawReply start(const fs::path &program, int pipe)
    {
        std::string body = "{\"path\":\"";
        for (char c : windowsPath(program)) {
            if (c == '\\')
                body += "\\\\";
            else
                body.push_back(c);
        }
        body += "\",\"arg\":\"\\\\\\\\.\\\\pipe\\\\QuorvelCore_" + std::to_string(pipe) + "\"}";
        return test::send(port, "POST", "/start", test::kTokenHeader + "Content-Type: application/json\r\n", body);
    }

    /// The fixture's ".args" lines without its process id.
    std::string argsOf(int pipe)
    {
        const auto args = test::readFile(dir.path() / ("QuorvelCore_" + std::to_string(pipe) + ".args"));
        const auto first = args.find('\n');
        const auto second = args.find('\n', first + 1);
        return args.substr(0, first + 1) + args.substr(second + 1);
    }
};

TEST_F(WineHelperTest, HttpContract)
{
    const auto cases = test::contractCases(digest, R"(\\.\pipe\QuorvelCore_5)", "/run/user/1000/QuorvelCore_5",
                                           windowsPath(dir.path() / "missing.exe"));
    for (const auto &c : cases)
        test::checkContractCase(port, c, test::kTokenHeader);
}

TEST_F(WineHelperTest, StartsTheCheckedCoreAndCollectsItsErrorOutput)
{
    const auto core = dir.path() / "core.exe";
    const auto impostor = dir.path() / "impostor.exe";
    fs::copy_file(QUORVEL_WINDOWS_FIXTURE_CORE, core);
    fs::copy_file(QUORVEL_WINDOWS_FIXTURE_IMPOSTOR, impostor);

    auto reply = start(impostor, 2);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, mismatchText(FileDigest(impostor.string()), digest));

    reply = start(core, 1);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "");
    EXPECT_EQ(host.ask("wait-readers"), "idle");
    EXPECT_EQ(argsOf(1), "genuine\n1\n\\\\.\\pipe\\QuorvelCore_1\n");
    reply = test::send(port, "GET", "/logs", test::kTokenHeader);
    EXPECT_EQ(reply.body, "a\n\nb\n\nc\n");
    EXPECT_FALSE(fs::exists(dir.path() / "QuorvelCore_2.args"));

    // An install path with spaces ("Program Files") still gives the core
    // exactly one argument.
    fs::create_directories(dir.path() / "Program Files" / "Quorvel");
    const auto spaced = dir.path() / "Program Files" / "Quorvel" / "QuorvelCore.exe";
    fs::copy_file(QUORVEL_WINDOWS_FIXTURE_CORE, spaced);
    reply = start(spaced, 21);
    EXPECT_EQ(reply.body, "");
    EXPECT_EQ(host.ask("wait-readers"), "idle");
    EXPECT_EQ(argsOf(21), "genuine\n1\n\\\\.\\pipe\\QuorvelCore_21\n");

    // Between check and start the held file refuses to be renamed over or
    // written, so the genuine bytes run and stay on disk.
    const auto target = dir.path() / "swap-target.exe";
    fs::copy_file(QUORVEL_WINDOWS_FIXTURE_CORE, target);
    fs::copy_file(QUORVEL_WINDOWS_FIXTURE_IMPOSTOR, dir.path() / "swap-impostor.exe");
    EXPECT_EQ(host.ask("swap-path " + windowsPath(target)), "ok");
    reply = start(target, 11);
    EXPECT_EQ(reply.body, "");
    EXPECT_EQ(host.ask("wait-readers"), "idle");
    EXPECT_EQ(argsOf(11), "genuine\n1\n\\\\.\\pipe\\QuorvelCore_11\n");
    EXPECT_EQ(FileDigest(target.string()), digest);

    reply = test::send(port, "POST", "/stop", test::kTokenHeader);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "");
}

TEST(WineHelperService, StartedFromAConsoleReportsTheErrorAndExits)
{
    test::TempDir dir;
    auto service = WineProcess::spawn({QUORVEL_WINDOWS_SERVICE}, dir.path(), dir.path() / "service.err");
    EXPECT_EQ(service.finish(), 1);
    const auto error = test::readFile(dir.path() / "service.err");
    // Wine may add its own lines; the service's line is the one with "Error: ".
    const auto at = error.find("Error: ");
    ASSERT_NE(at, std::string::npos) << error;
    EXPECT_TRUE(at == 0 || error[at - 1] == '\n') << error;
    EXPECT_NE(error.find("1063", at), std::string::npos) << error;
}

} // namespace
} // namespace quorvel::service

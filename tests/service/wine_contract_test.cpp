// The cross-built Windows helper under wine: the HTTP contract table, core
// control with a Windows fixture core (including a swap attempt between check
// and start), and the service entry started from a console.

#include "service/hub/core_control.h"

#include "http_contract_cases.h"
#include "raw_http.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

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

/// A Windows program under wine, with its standard input as a pipe.
std::unique_ptr<test::Child> spawnWine(const std::vector<std::string> &args, const fs::path &folder,
                                       const fs::path &errFile)
{
    std::vector<std::string> all = {QUORVEL_WINE};
    all.insert(all.end(), args.begin(), args.end());
    return std::make_unique<test::Child>(all, errFile, folder, true);
}

/// Sends one command line to the API host and returns its answer line
/// ("(none)" when none came in time).
std::string ask(test::Child &host, const std::string &command)
{
    EXPECT_TRUE(host.write(command + "\n"));
    const auto line = host.readLine();
    EXPECT_TRUE(line.has_value()) << "no answer to " << command << ":\n" << host.errorOutput();
    return line.value_or("(none)");
}

class WineHelperTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string digest = FileDigest(QUORVEL_WINDOWS_FIXTURE_CORE);
    std::unique_ptr<test::Child> host;
    std::uint16_t port = 0;

    void SetUp() override
    {
        ASSERT_EQ(digest.size(), 64u);
        const auto secret = dir.path() / "secret";
        test::writeFile(secret, std::string(test::kSecret) + "\n", 0600);
        host = spawnWine({QUORVEL_WINDOWS_API_HOST, digest, windowsPath(secret)}, dir.path(), dir.path() / "host.err");
        // The first start under wine creates its prefix, which takes long.
        const auto line = host->readLine(std::chrono::minutes(5));
        const std::string prefix = "listening on 127.0.0.1:";
        ASSERT_TRUE(line.has_value() && line->rfind(prefix, 0) == 0)
            << line.value_or("(nothing)") << "\n" << host->errorOutput();
        port = static_cast<std::uint16_t>(std::stoi(line->substr(prefix.size())));
    }

    void TearDown() override
    {
        if (host) {
            host->closeInput();
            EXPECT_EQ(host->wait(), 0) << host->errorOutput();
        }
    }

    test::RawReply start(const fs::path &program, int pipe) { return startNamed(windowsPath(program), pipe); }

    test::RawReply startNamed(const std::string &program, int pipe)
    {
        std::string body = "{\"path\":\"";
        for (char c : program) {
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
    EXPECT_EQ(ask(*host, "wait-readers"), "idle");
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
    EXPECT_EQ(ask(*host, "wait-readers"), "idle");
    EXPECT_EQ(argsOf(21), "genuine\n1\n\\\\.\\pipe\\QuorvelCore_21\n");

    // Between check and start the held file refuses to be renamed over or
    // written, so the genuine bytes run and stay on disk.
    const auto target = dir.path() / "swap-target.exe";
    fs::copy_file(QUORVEL_WINDOWS_FIXTURE_CORE, target);
    fs::copy_file(QUORVEL_WINDOWS_FIXTURE_IMPOSTOR, dir.path() / "swap-impostor.exe");
    EXPECT_EQ(ask(*host, "swap-path " + windowsPath(target)), "ok");
    reply = start(target, 11);
    EXPECT_EQ(reply.body, "");
    EXPECT_EQ(ask(*host, "wait-readers"), "idle");
    EXPECT_EQ(argsOf(11), "genuine\n1\n\\\\.\\pipe\\QuorvelCore_11\n");
    EXPECT_EQ(FileDigest(target.string()), digest);

    reply = test::send(port, "POST", "/stop", test::kTokenHeader);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "");
}

TEST_F(WineHelperTest, RefusesDevicesFoldersAndOversizeFilesUnread)
{
    const auto huge = dir.path() / "huge.exe";
    test::writeFile(huge, "", 0700);
    fs::resize_file(huge, kMaxCoreProgramSize + 1); // sparse: nothing is written
    struct Case {
        const char *name;
        std::string path;
    };
    const std::vector<Case> cases = {
        {"null device", "NUL"},
        {"console input", "CONIN$"},
        {"folder", windowsPath(dir.path())},
        {"larger than the limit", windowsPath(huge)},
    };
    int pipe = 3;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = startNamed(c.path, pipe);
        pipe += 10;
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, mismatchText("", digest));
    }
}

TEST(WineHelperService, StartedFromAConsoleReportsTheErrorAndExits)
{
    test::TempDir dir;
    // While a fresh wine prefix is still starting its own services, wine's
    // service dispatcher can attach a console process to one of their control
    // pipes, and the helper then runs as a service (and stops at the missing
    // secret). That is wine's start-up race, not a start from a console, so such
    // a run is tried again once the prefix has settled.
    std::optional<int> code;
    std::string error;
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::seconds(3));
        const auto errFile = dir.path() / ("service-" + std::to_string(attempt) + ".err");
        auto service = spawnWine({QUORVEL_WINDOWS_SERVICE}, dir.path(), errFile);
        service->closeInput();
        code = service->wait(std::chrono::minutes(5));
        error = test::readFile(errFile);
        if (error.find("cannot open the helper secret file") == std::string::npos)
            break;
    }
    EXPECT_EQ(code, std::optional<int>(1)) << error;
    // Wine may add its own lines; the service's line is the one with "Error: ".
    const auto at = error.find("Error: ");
    ASSERT_NE(at, std::string::npos) << error;
    EXPECT_TRUE(at == 0 || error[at - 1] == '\n') << error;
    EXPECT_NE(error.find("1063", at), std::string::npos) << error;
}

} // namespace
} // namespace quorvel::service

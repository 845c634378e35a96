// The helper's HTTP API over raw loopback sockets, served by the real server
// on a free port.

#include "service/hub/core_control.h"
#include "service/hub/helper_routes.h"
#include "service/hub/helper_server.h"

#include "http_contract_cases.h"
#include "raw_http.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <future>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quorvel::service {
namespace {

using test::kTokenHeader;

class HttpContractTest : public ::testing::Test {
protected:
    test::TempDir dir;
    CoreControl control{FileDigest(QUORVEL_FIXTURE_CORE)};
    HelperRoutes routes{control, test::kSecret};
    HelperServer server{routes, ServerOptions{"127.0.0.1", 0, 128, 2}};

    void SetUp() override { server.start(); }
};

TEST_F(HttpContractTest, Routes)
{
    const auto cases = test::contractCases(control.expectedDigest(), dir.pipe(5), R"(\\.\pipe\QuorvelCore_5)",
                                           (dir.path() / "missing").string());
    for (const auto &c : cases)
        test::checkContractCase(server.port(), c, kTokenHeader);
    EXPECT_EQ(control.recordedProcessId(), std::nullopt);
}

TEST_F(HttpContractTest, StartStopAndLogsWithTheFixtureCore)
{
    const std::string json = "Content-Type: application/json\r\n";
    auto startBody = [](const std::string &pipe) {
        return std::string("{\"path\":\"") + QUORVEL_FIXTURE_CORE + "\",\"arg\":\"" + pipe + "\"}";
    };
    auto reply = test::send(server.port(), "POST", "/start", kTokenHeader + json, startBody(dir.pipe(1)));
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "");
    ASSERT_TRUE(control.waitForReaders(test::kChildLimit)) << control.logRing().joined();
    reply = test::send(server.port(), "GET", "/logs", kTokenHeader);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "a\n\nb\n\nc\n");
    EXPECT_EQ(reply.header("content-type"), "text/plain");

    test::prepareReady(dir.pipe(0));
    reply = test::send(server.port(), "POST", "/start", kTokenHeader, startBody(dir.pipe(0)));
    ASSERT_EQ(reply.status, 200);
    ASSERT_EQ(reply.body, "");
    ASSERT_TRUE(test::awaitReady(dir.pipe(0))) << control.logRing().joined();
    const auto pid = control.recordedProcessId();
    ASSERT_TRUE(pid.has_value());
    EXPECT_TRUE(test::isRunning(*pid));
    reply = test::send(server.port(), "POST", "/stop", kTokenHeader);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "");
    EXPECT_FALSE(test::isRunning(*pid));
    EXPECT_EQ(control.recordedProcessId(), std::nullopt);
}

TEST_F(HttpContractTest, KeepAliveAndHead)
{
    // Two pipelined requests on one connection, the second closes it.
    const auto replies = test::exchange(server.port(),
                                        "GET /ping HTTP/1.1\r\nHost: x\r\n\r\n"
                                        "GET /nothing HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].status, 200);
    EXPECT_EQ(replies[0].body, control.expectedDigest());
    EXPECT_EQ(replies[1].status, 404);
    EXPECT_EQ(replies[1].header("content-type"), std::nullopt);

    const auto head = test::exchange(server.port(), "HEAD /ping HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    ASSERT_EQ(head.size(), 1u);
    EXPECT_EQ(head[0].status, 200);
    EXPECT_EQ(head[0].header("content-length"), "64");

    const auto malformed = test::exchange(server.port(), "NOT HTTP AT ALL\r\n\r\n");
    ASSERT_EQ(malformed.size(), 1u);
    EXPECT_EQ(malformed[0].status, 400);
}

TEST_F(HttpContractTest, StartedCoreGetsNoneOfTheServersSockets)
{
    // While the start runs, the listener and the request's own connection
    // are open in this process.
    const auto pipe = dir.pipe(5);
    const auto reply = test::send(server.port(), "POST", "/start", kTokenHeader,
                                  std::string("[\"") + QUORVEL_FIXTURE_CORE + "\",\"" + pipe + "\"]");
    ASSERT_EQ(reply.status, 200);
    ASSERT_EQ(reply.body, "");
    ASSERT_TRUE(control.waitForReaders(test::kChildLimit)) << control.logRing().joined();
    std::vector<int> fds;
    std::istringstream listed(test::readFile(pipe + ".fds"));
    for (int fd = 0; listed >> fd;)
        fds.push_back(fd);
    std::sort(fds.begin(), fds.end());
    EXPECT_EQ(fds, (std::vector<int>{0, 1, 2}));
}

TEST_F(HttpContractTest, StartsNamingAFifoLeavePingAnswering)
{
    const auto fifo = dir.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0700), 0);
    const std::string body = "[\"" + fifo.string() + "\",\"" + dir.pipe(5) + "\"]";
    // More starts than the server has threads of any kind.
    std::vector<std::future<test::RawReply>> starts;
    for (int i = 0; i < 12; ++i) {
        starts.push_back(std::async(std::launch::async, [&] {
            return test::send(server.port(), "POST", "/start", kTokenHeader, body);
        }));
    }
    bool answered = true;
    for (auto &start : starts) {
        answered = answered && start.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    }
    std::optional<test::RawReply> ping;
    try {
        const auto replies = test::exchange(server.port(), "GET /ping HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
                                            std::chrono::seconds(2));
        if (replies.size() == 1)
            ping = replies.front();
    } catch (const std::runtime_error &) {
    }
    if (!answered) {
        // Release starts caught in opening the FIFO, so the test ends.
        for (int i = 0; i < 200; ++i) {
            if (const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0)
                ::close(writer);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_TRUE(answered) << "a start naming a FIFO did not answer";
    for (auto &start : starts) {
        const auto reply = start.get();
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, mismatchText("", control.expectedDigest()));
    }
    ASSERT_TRUE(ping.has_value()) << "ping did not answer within 2 s";
    EXPECT_EQ(ping->body, control.expectedDigest());
}

TEST(HelperServer, EveryReadWriteAndDrainHasADeadline)
{
    CoreControl control("");
    HelperRoutes routes(control, test::kSecret);
    ServerOptions options{"127.0.0.1", 0, 128, 2};
    options.readTimeout = std::chrono::milliseconds(300);
    options.writeTimeout = std::chrono::milliseconds(300);
    options.drainTimeout = std::chrono::milliseconds(300);
    HelperServer server(routes, options);
    server.start();
    // A reply far larger than the socket buffers: its writer waits on the caller.
    for (int i = 0; i < 100; ++i)
        control.AppendCoreLog(std::string(64 * 1024, 'x'));

    struct Case {
        const char *name;
        std::string sent;
        bool readsReplies; // false: the caller never reads, so the writer stalls
    };
    const std::string oversize = "POST /start HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n";
    const std::vector<Case> cases = {
        {"nothing sent", "", true},
        {"request line cut short", "GET /pi", true},
        {"headers without their end", "GET /ping HTTP/1.1\r\nHost: x\r\n", true},
        {"body cut short", "POST /start HTTP/1.1\r\nHost: x\r\nContent-Length: 50\r\n\r\n{", true},
        {"idle after a kept-alive reply", "GET /ping HTTP/1.1\r\nHost: x\r\n\r\n", true},
        {"refused body whose rest never comes", oversize + std::string(70 * 1024, ' '), true},
        {"large reply never read", "GET /logs HTTP/1.1\r\nHost: x\r\n" + kTokenHeader + "\r\n", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int fd = test::connectTo(server.port());
        if (!c.readsReplies) {
            const int small = 4096;
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        }
        ASSERT_EQ(::send(fd, c.sent.data(), c.sent.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.sent.size()));
        bool closedByServer = false;
        if (c.readsReplies) {
            // The caller keeps its side open; the server must end the connection.
            pollfd entry{fd, POLLIN, 0};
            char buffer[4096];
            while (::poll(&entry, 1, 5000) == 1) {
                const auto n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    closedByServer = true;
                    break;
                }
            }
        }
        // Bounded: 5 s in steps of 10 ms.
        for (int i = 0; i < 500 && server.openConnections() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(server.openConnections(), 0u);
        if (c.readsReplies) {
            EXPECT_TRUE(closedByServer);
        }
        ::close(fd);
    }
}

TEST(HelperServer, ConnectionLimitGivesUpTheLongestWaiting)
{
    CoreControl control("digest");
    HelperRoutes routes(control, test::kSecret);
    ServerOptions options{"127.0.0.1", 0, 128, 2};
    options.maxConnections = 8;
    HelperServer server(routes, options);
    server.start();
    ASSERT_EQ(server.connectionLimit(), 8u);
    struct Case {
        int idle;
    };
    for (const auto &c : std::vector<Case>{{4}, {8}, {40}}) {
        SCOPED_TRACE(c.idle);
        std::vector<int> fds;
        for (int i = 0; i < c.idle; ++i)
            fds.push_back(test::connectTo(server.port()));
        const auto replies = test::exchange(server.port(), "GET /ping HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n",
                                            std::chrono::seconds(2));
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].body, "digest");
        // Given-up connections close on their own threads: bounded, 2 s in 10 ms steps.
        for (int i = 0; i < 200 && server.openConnections() > 8; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_LE(server.openConnections(), 8u);
        for (int fd : fds)
            ::close(fd);
        for (int i = 0; i < 500 && server.openConnections() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

TEST(HelperServer, BindFailureIsReported)
{
    CoreControl control("");
    HelperRoutes routes(control, test::kSecret);
    HelperServer first(routes, ServerOptions{"127.0.0.1", 0, 128, 1});
    try {
        HelperServer second(routes, ServerOptions{"127.0.0.1", first.port(), 128, 1});
        FAIL() << "a second listener on the same port";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(std::string(e.what()).rfind("error binding to 127.0.0.1:" + std::to_string(first.port()) + ": ", 0),
                  0u)
            << e.what();
    }
}

} // namespace
} // namespace quorvel::service

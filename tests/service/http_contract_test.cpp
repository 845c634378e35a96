// The helper's HTTP API over raw loopback sockets, served by the real server
// on a free port.

#include "service/hub/core_control.h"
#include "service/hub/helper_routes.h"
#include "service/hub/helper_server.h"

#include "http_contract_cases.h"
#include "raw_http.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace quorvel::service {
namespace {

using test::kTokenHeader;

class HttpContractTest : public ::testing::Test {
protected:
    test::TempDir dir;
    CoreControl control{FileDigest(QUORVEL_FIXTURE_CORE)};
    HelperRoutes routes{control, test::kSecret};
    HelperServer server{routes, ServerOptions{"127.0.0.1", 0, 128, 4}};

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
    control.waitForReaders();
    reply = test::send(server.port(), "GET", "/logs", kTokenHeader);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "a\n\nb\n\nc\n");
    EXPECT_EQ(reply.header("content-type"), "text/plain");

    test::prepareReady(dir.pipe(0));
    reply = test::send(server.port(), "POST", "/start", kTokenHeader, startBody(dir.pipe(0)));
    ASSERT_EQ(reply.status, 200);
    ASSERT_EQ(reply.body, "");
    test::awaitReady(dir.pipe(0));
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

// The TCPing rules as tables: typed targets (hosts, "host:port", bracketed IPv6,
// ports out of range), the count, a node entry's port, the error words, the
// summary of a run and the address order; and one attempt against loopback
// servers (open, refusing, an out-of-range port, a looked-up name).
#include "views/monitoring/tcping_engine.h"
#include "views/monitoring/tcping_rules.h"

#include <QTcpServer>

#include <gtest/gtest.h>

using namespace quorvel::monitoring;

TEST(TcpingRules, TypedTargets)
{
    struct Case { const char *target; const char *port; bool accepted; const char *host; qint64 portNumber; const char *label; };
    const Case cases[] = {
        {"[::1]:8080", "", true, "::1", 8080, "::1:8080"},
        {"[::1]", "53", true, "::1", 53, "::1:53"},
        {"::1", "53", true, "::1", 53, "::1:53"},           // a bare IPv6 keeps its colons
        {"example.test", "443", true, "example.test", 443, "example.test:443"},
        {"  example.test  ", " 443 ", true, "example.test", 443, "example.test:443"},
        {"example.test:8443", "443", true, "example.test", 8443, "example.test:8443"}, // the target's port wins
        {"10.0.0.1:22", "", true, "10.0.0.1", 22, "10.0.0.1:22"},
        {"example.test:", "443", true, "example.test:", 443, "example.test::443"},     // the colon stays
        {":443", "80", true, ":443", 80, ":443:80"},
        {"example.test:http", "80", true, "example.test:http", 80, "example.test:http:80"},
        {"example.test", "0", false, "", 0, ""},
        {"example.test", "65536", false, "", 0, ""},
        {"example.test", "65535", true, "example.test", 65535, "example.test:65535"},
        {"example.test", "1", true, "example.test", 1, "example.test:1"},
        {"example.test", "", false, "", 0, ""},
        {"example.test:70000", "", false, "", 0, ""},
        {"", "443", false, "", 0, ""},
        {"[]:443", "", false, "", 0, ""},
        {"example.test", "-1", false, "", 0, ""},
        {"example.test", "4294967297", false, "", 0, ""}, // never wrapped into range
    };
    for (const Case &c : cases) {
        const auto t = parseTcpingTarget(QString::fromUtf8(c.target), QString::fromUtf8(c.port));
        ASSERT_EQ(t.has_value(), c.accepted) << c.target << " / " << c.port;
        if (t) {
            EXPECT_EQ(t->host, QString::fromUtf8(c.host)) << c.target;
            EXPECT_EQ(t->port, c.portNumber) << c.target;
            EXPECT_EQ(t->label, QString::fromUtf8(c.label)) << c.target;
            EXPECT_FALSE(t->currentNode);
        }
    }
}

TEST(TcpingRules, CountsPortsAndUsablePorts)
{
    struct Count { const char *field; int count; };
    for (const Count &c : {Count{"", 5}, Count{"x", 5}, Count{"0", 1}, Count{"-3", 1}, Count{"1", 1}, Count{" 7 ", 7},
                           Count{"30", 30}, Count{"99", 30}}) {
        EXPECT_EQ(parseTcpingCount(QString::fromUtf8(c.field)), c.count) << c.field;
    }
    struct Port { QVariant value; std::optional<qint64> port; };
    const Port ports[] = {
        {QVariant(443), 443},           {QVariant(qint64(70000)), 70000}, // not range-checked here
        {QVariant(8080.9), 8080},       {QVariant(QStringLiteral(" 53 ")), 53},
        {QVariant(QStringLiteral("x")), std::nullopt}, {QVariant(), std::nullopt},
    };
    for (const Port &p : ports) {
        EXPECT_EQ(parseTcpingPort(p.value), p.port) << p.value.toString().toStdString();
    }
    struct Usable { qint64 port; bool usable; };
    for (const Usable &u : {Usable{0, false}, Usable{1, true}, Usable{65535, true}, Usable{65536, false},
                            Usable{-1, false}, Usable{65536 + 80, false}}) {
        EXPECT_EQ(tcpingPortUsable(u.port), u.usable) << u.port;
    }
}

TEST(TcpingRules, ErrorWords)
{
    struct Case { std::optional<QString> error; const char *words; };
    const Case cases[] = {
        {std::nullopt, "未知错误"},
        {QStringLiteral("Connection timed out"), "连接超时"},
        {QStringLiteral("TimeoutException after 5s"), "连接超时"},
        {QStringLiteral("Connection refused (OS Error)"), "端口拒绝连接"},
        {QStringLiteral("Failed host lookup: 'x'"), "域名无法解析"},
        {QStringLiteral("Connection reset by peer"), "连接被重置"},
        {QStringLiteral("connection refused"), "connection refused"}, // case-sensitive
        {QStringLiteral("Network\n  unreachable\t now"), "Network unreachable now"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(tcpingFriendlyError(c.error), QString::fromUtf8(c.words)) << c.error.value_or("none").toStdString();
    }
    EXPECT_EQ(tcpingCleanError(QStringLiteral("Exception: 当前分组还没有选择节点 ")), QStringLiteral("当前分组还没有选择节点"));
    EXPECT_EQ(tcpingCleanError(QStringLiteral("plain")), QStringLiteral("plain"));
}

TEST(TcpingRules, SummaryAndAddressOrder)
{
    const QList<TcpingAttempt> attempts{
        TcpingAttempt::succeeded(1, QStringLiteral("127.0.0.1"), 10),
        TcpingAttempt::failed(2, QStringLiteral("端口连接失败：端口拒绝连接")),
        TcpingAttempt::succeeded(3, QStringLiteral("127.0.0.1"), 3),
        TcpingAttempt::succeeded(4, QStringLiteral("127.0.0.1"), 4),
    };
    struct Case { int taken; TcpingSummary summary; };
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0}},
        {1, {1, 1, 10, 10, 10}},
        {2, {2, 1, 10, 10, 10}},
        {3, {3, 2, 3, 7, 10}},   // 6.5 rounds away from zero
        {4, {4, 3, 3, 6, 10}},   // 17 / 3 = 5.67
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TcpingSummary::fromAttempts(attempts.first(c.taken)), c.summary) << c.taken;
    }
    EXPECT_EQ(ipv4First({"::1", "10.0.0.2", "fe80::1", "10.0.0.1"}),
              (QStringList{"10.0.0.2", "10.0.0.1", "::1", "fe80::1"}));
}

TEST(TcpingEngine, OneAttemptAgainstLoopbackServers)
{
    QTcpServer open;
    ASSERT_TRUE(open.listen(QHostAddress::LocalHost, 0));
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    struct Case {
        const char *host;
        qint64 port;
        bool success;
        const char *error;
        std::optional<QString> ip;
    };
    const Case cases[] = {
        {"127.0.0.1", open.serverPort(), true, "", QStringLiteral("127.0.0.1")},
        {"localhost", open.serverPort(), true, "", QStringLiteral("127.0.0.1")}, // IPv4 tried first
        {"127.0.0.1", closedPort, false, "端口连接失败：端口拒绝连接", QStringLiteral("127.0.0.1")},
        {"127.0.0.1", 65536 + open.serverPort(), false, "端口连接失败：port %1 is outside 1..65535", std::nullopt},
        {"127.0.0.1", 0, false, "端口连接失败：port %1 is outside 1..65535", std::nullopt},
    };
    int sequence = 0;
    for (const Case &c : cases) {
        ++sequence;
        TcpingTarget target{QString::fromLatin1(c.host), c.port, QString(), true};
        const TcpingAttempt a
            = QCoro::waitFor(tcpingOnce(target, sequence, quorvel::common::QtTimerSource::instance()));
        SCOPED_TRACE(std::string(c.host) + ":" + std::to_string(c.port));
        EXPECT_EQ(a.sequence, sequence);
        EXPECT_EQ(a.success, c.success) << a.error.toStdString();
        EXPECT_EQ(a.ip, c.ip);
        QString error = QString::fromUtf8(c.error);
        if (error.contains(QStringLiteral("%1"))) {
            error = error.arg(c.port);
        }
        EXPECT_EQ(a.error, error);
        if (c.success) {
            EXPECT_GE(a.latencyMs, 0);
        }
    }
}

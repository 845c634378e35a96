// The proxy settings parser and matcher, the diagnostics, and the GNOME
// implementation's gsettings commands against a fake runner.
#include "platform/system_proxy.h"

#include "fake_command_runner.h"
#include "silent_port.h"

#include <QTcpServer>

#include <gtest/gtest.h>

using namespace quorvel::platform;
using quorvel::platform::testing::FakeCommandRunner;
using quorvel::platform::testing::SilentPort;
using namespace std::chrono_literals;

namespace {

TEST(SystemProxy, ParseAndMatchTable)
{
    const QString enable1 = QStringLiteral(
        "\r\nHKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\r\n"
        "    ProxyEnable    REG_DWORD    0x1\r\n\r\n");
    const auto server = [](const QString &value) {
        return QStringLiteral("\nHKEY_CURRENT_USER\\...\n    ProxyServer    REG_SZ    ") + value + u'\n';
    };
    struct Case
    {
        const char *name;
        QString text;
        WindowsProxySettings parsed;
        bool matches7890;
    };
    const Case cases[] = {
        {"hex enable, plain server", enable1 + server("127.0.0.1:7890"), {true, "127.0.0.1:7890"}, true},
        {"decimal enable", "ProxyEnable REG_DWORD 1\n" + server("127.0.0.1:7890"), {true, "127.0.0.1:7890"}, true},
        {"disabled", "ProxyEnable REG_DWORD 0x0\n" + server("127.0.0.1:7890"), {false, "127.0.0.1:7890"}, false},
        {"per protocol", enable1 + server("http=127.0.0.1:7890;https=127.0.0.1:7890"),
         {true, "http=127.0.0.1:7890;https=127.0.0.1:7890"}, true},
        {"mixed case and spaces", enable1 + server("HTTP= 127.0.0.1:7890 ; socks=1.2.3.4:1"),
         {true, "HTTP= 127.0.0.1:7890 ; socks=1.2.3.4:1"}, true},
        {"other port", enable1 + server("127.0.0.1:7891"), {true, "127.0.0.1:7891"}, false},
        {"other host", enable1 + server("localhost:7890"), {true, "localhost:7890"}, false},
        {"no server", enable1, {true, std::nullopt}, false},
        {"blank server value is no value", enable1 + "ProxyServer REG_SZ\n", {true, std::nullopt}, false},
        {"unreadable enable", "ProxyEnable REG_DWORD zz\n" + server("127.0.0.1:7890"), {false, "127.0.0.1:7890"}, false},
        {"later line wins", enable1 + server("127.0.0.1:1") + server("127.0.0.1:7890"), {true, "127.0.0.1:7890"}, true},
        {"empty", QString(), {false, std::nullopt}, false},
    };
    for (const auto &c : cases) {
        const auto parsed = parseWindowsProxySettings(c.text);
        EXPECT_EQ(parsed, c.parsed) << c.name;
        EXPECT_EQ(parsed.matchesPort(7890), c.matches7890) << c.name;
    }
    EXPECT_FALSE((WindowsProxySettings{true, "   "}).matchesPort(7890));
}

TEST(SystemProxy, DiagnosticsMessages)
{
    EXPECT_EQ(makeProxyDiagnostics(7890, true, true), (ProxyDiagnostics{true, true, QString()}));
    EXPECT_EQ(makeProxyDiagnostics(7890, false, true).message, QStringLiteral("本地代理端口 7890 未监听"));
    EXPECT_EQ(makeProxyDiagnostics(7890, true, false).message, QStringLiteral("Windows 系统代理未写入当前用户设置"));
    EXPECT_EQ(makeProxyDiagnostics(7890, false, false).message,
              QStringLiteral("本地代理端口 7890 未监听；Windows 系统代理未写入当前用户设置"));
}

TEST(SystemProxy, GnomeCommandsAreArgumentVectors)
{
    EXPECT_EQ(gvariantString(QStringLiteral("a'b\\c")), QStringLiteral("'a\\'b\\\\c'"));
    const auto on = gnomeProxyOnCommands(7890, {QStringLiteral("localhost"), QStringLiteral("*.lan'; rm -rf ~")});
    const QList<QStringList> expected{
        {"set", "org.gnome.system.proxy.http", "host", "'127.0.0.1'"},
        {"set", "org.gnome.system.proxy.http", "port", "7890"},
        {"set", "org.gnome.system.proxy.https", "host", "'127.0.0.1'"},
        {"set", "org.gnome.system.proxy.https", "port", "7890"},
        {"set", "org.gnome.system.proxy", "ignore-hosts", "['localhost', '*.lan\\'; rm -rf ~']"},
        {"set", "org.gnome.system.proxy", "mode", "'manual'"},
    };
    EXPECT_EQ(on, expected);
    EXPECT_EQ(gnomeProxyOffCommands(), (QList<QStringList>{{"set", "org.gnome.system.proxy", "mode", "'none'"}}));
}

// QCoro's waitFor does not pass a task's exception on, so catch it inside.
QCoro::Task<bool> failsToStart(Proxy &proxy, int port)
{
    try {
        co_await proxy.diagnoseProxy(port);
    } catch (const CommandStartError &) {
        co_return true;
    }
    co_return false;
}

TEST(SystemProxy, GnomePlatformSetsClearsAndReadsBack)
{
    FakeCommandRunner runner;
    Proxy proxy(std::make_unique<GnomeProxyPlatform>(runner));
    EXPECT_EQ(QCoro::waitFor(proxy.startProxy(7890, {QStringLiteral("localhost")})), std::optional<bool>(true));
    ASSERT_EQ(runner.calls.size(), 6);
    EXPECT_EQ(runner.calls.front().front(), QStringLiteral("gsettings"));

    runner.calls.clear();
    runner.results["gsettings set org.gnome.system.proxy mode 'none'"] = CommandResult{1, {}, "no schema"};
    EXPECT_EQ(QCoro::waitFor(proxy.stopProxy()), std::optional<bool>(false));

    // Read back: manual mode at the port, with the port listening or not.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    const int port = listener.serverPort();
    runner.results["gsettings get org.gnome.system.proxy mode"] = CommandResult{0, "'manual'\n", {}};
    runner.results["gsettings get org.gnome.system.proxy.http host"] = CommandResult{0, "'127.0.0.1'\n", {}};
    runner.results["gsettings get org.gnome.system.proxy.http port"] =
        CommandResult{0, QByteArray::number(port) + "\n", {}};
    EXPECT_EQ(QCoro::waitFor(proxy.diagnoseProxy(port)), (ProxyDiagnostics{true, true, QString()}));
    listener.close();
    const auto closed = QCoro::waitFor(proxy.diagnoseProxy(port));
    EXPECT_FALSE(closed.localPortReady);
    EXPECT_TRUE(closed.systemProxyMatches);

    runner.results["gsettings get org.gnome.system.proxy mode"] = CommandResult{0, "'none'\n", {}};
    EXPECT_FALSE(QCoro::waitFor(proxy.diagnoseProxy(port)).systemProxyMatches);
    runner.results["gsettings get org.gnome.system.proxy mode"] = CommandResult{1, {}, "No such schema"};
    EXPECT_FALSE(QCoro::waitFor(proxy.diagnoseProxy(port)).systemProxyMatches);

    // Without gsettings the diagnostics fail with the error; setting reports false.
    runner.missing.append(QStringLiteral("gsettings"));
    EXPECT_TRUE(QCoro::waitFor(failsToStart(proxy, port)));
    EXPECT_EQ(QCoro::waitFor(proxy.startProxy(7890, {})), std::optional<bool>(false));
}

TEST(SystemProxy, PortCheckAnswersAndEndsAtItsLimit)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const int closedPort = closed.serverPort();
    closed.close();
    SilentPort silent;
    ASSERT_TRUE(silent.isSilent());
    struct Case
    {
        const char *name;
        int port;
        bool ready;
    };
    const Case cases[] = {
        {"listening", listener.serverPort(), true},
        {"refused", closedPort, false},
        {"never answers", silent.port(), false},
        {"no port", 0, false},
        {"out of range", 65536, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QCoro::waitFor(isLocalPortReady(c.port, 300ms)), c.ready) << c.name;
}

} // namespace

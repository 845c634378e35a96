// The network diagnostics screen: masking and the copied report, the TUN
// listing, the current node and its entry as tables; the adapter listers on a
// fixture folder and a recording runner; and the screen's flow on scripted
// attempts (stop, closing, count), on the real engine against a loopback
// server, and its checks on fakes.
#include "views/monitoring/diagnostics_view_state.h"

#include "common/completion.h"
#include "fake_timer_source.h"
#include "provider_fakes.h"
#include "providers/derived_state.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "views/monitoring/tcping_engine.h"

#include <QDir>
#include <QTcpServer>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

using namespace quorvel::monitoring;
namespace models = quorvel::models;
namespace pr = quorvel::providers;

namespace {

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

models::Group diagGroup(const char *name, QStringList proxies, std::optional<QString> now = std::nullopt)
{
    models::Group g;
    g.name = QString::fromUtf8(name);
    g.hidden = false;
    g.now = std::move(now);
    for (const auto &p : proxies) {
        g.all.append(models::Proxy{p, QStringLiteral("Shadowsocks"), std::nullopt});
    }
    return g;
}

} // namespace

TEST(DiagnosticsRules, Masking)
{
    struct Port { qint64 port; const char *masked; };
    for (const Port &c : {Port{443, "**443"}, Port{8443, "**443"}, Port{80, "**80"}, Port{65535, "**535"}, Port{1, "**1"}}) {
        EXPECT_EQ(maskPort(c.port), QString::fromLatin1(c.masked)) << c.port;
    }
    struct Ip { const char *address; const char *masked; };
    const Ip ips[] = {
        {"", ""},
        {"203.0.113.7", "203.0.*.7"},
        {"2001:db8::1", "2001:db8:*:*:*:*:*:*"},
        {"::1", "::*:*:*:*:*:*"},
        {"fe:80", "fe:80"},
        {"10.0.1", "10.0.1"},
        {"example.test", "example.test"},
    };
    for (const Ip &c : ips) {
        EXPECT_EQ(maskSingleIp(QString::fromLatin1(c.address)), QString::fromLatin1(c.masked)) << c.address;
    }
    EXPECT_EQ(maskEndpoint(QStringLiteral("203.0.113.7, 198.51.100.2,, 2001:db8::1"), 8443),
              QStringLiteral("203.0.*.7:**443, 198.51.*.2:**443, 2001:db8:*:*:*:*:*:*:**443"));
    EXPECT_EQ(maskEndpoint(QStringLiteral("203.0.113.7"), std::nullopt), QStringLiteral("203.0.*.7"));
    EXPECT_EQ(maskEndpoint(QStringLiteral(" , "), 443), QString());
}

TEST(DiagnosticsRules, ReportsAndSuccessRates)
{
    const TcpingTarget node{QStringLiteral("203.0.113.7"), 8443, u8("香港 01"), true};
    const QList<TcpingAttempt> nodeAttempts{
        TcpingAttempt::succeeded(1, QStringLiteral("203.0.113.7"), 40),
        TcpingAttempt::succeeded(2, QStringLiteral("203.0.113.7"), 61),
        TcpingAttempt::failed(3, u8("端口连接失败：端口拒绝连接"), QStringLiteral("203.0.113.7")),
    };
    const QStringList lines =
        tcpingReport(node, nodeAttempts, TcpingSummary::fromAttempts(nodeAttempts)).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], u8("TCPing 香港 01（地址已隐藏）"));
    EXPECT_EQ(lines[1], u8("结果：2/3 成功"));
    EXPECT_EQ(lines[2], u8("延迟：最低 40ms / 平均 51ms / 最高 61ms"));
    EXPECT_EQ(lines[3], u8("#1 成功 40ms 203.0.*.7:**443"));
    EXPECT_EQ(lines[4], u8("#2 成功 61ms 203.0.*.7:**443"));
    EXPECT_EQ(lines[5], u8("#3 失败 203.0.*.7:**443 端口连接失败：端口拒绝连接"));
    for (const QString &line : lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("113"))) << line.toStdString();
    }

    const auto typed = parseTcpingTarget(QStringLiteral("[2001:db8::1]:443"), QString());
    ASSERT_TRUE(typed.has_value());
    const QList<TcpingAttempt> typedAttempts{TcpingAttempt::succeeded(1, QStringLiteral("2001:db8::1"), 12)};
    const QStringList typedLines =
        tcpingReport(*typed, typedAttempts, TcpingSummary::fromAttempts(typedAttempts)).split(QLatin1Char('\n'));
    EXPECT_EQ(typedLines[0], QStringLiteral("TCPing 2001:db8::1:443"));
    EXPECT_EQ(typedLines[3], u8("#1 成功 12ms 2001:db8:*:*:*:*:*:*:**443"));

    // A failed lookup has neither latency nor addresses, and no latency line.
    const QList<TcpingAttempt> lookup{TcpingAttempt::failed(1, u8("DNS解析失败：域名无法解析"))};
    const QStringList lookupLines =
        tcpingReport(*typed, lookup, TcpingSummary::fromAttempts(lookup)).split(QLatin1Char('\n'));
    ASSERT_EQ(lookupLines.size(), 3);
    EXPECT_EQ(lookupLines[1], u8("结果：0/1 成功"));
    EXPECT_EQ(lookupLines[2], u8("#1 失败 DNS解析失败：域名无法解析"));

    struct Rate { int successes; int total; const char *rate; };
    for (const Rate &c : {Rate{1, 3, "33%"}, Rate{2, 3, "67%"}, Rate{1, 8, "13%"}, Rate{0, 0, "0%"}, Rate{3, 3, "100%"},
                          Rate{0, 4, "0%"}}) {
        TcpingSummary s;
        s.successes = c.successes;
        s.total = c.total;
        EXPECT_EQ(successRate(s), QString::fromLatin1(c.rate)) << c.successes << "/" << c.total;
    }
}

TEST(DiagnosticsRules, TunListing)
{
    struct Case { const char *output; QStringList adapters; };
    const Case cases[] = {
        {"", {}},
        {"   \r\n  ", {}},
        {"---- ---------\r\nQuorvel   Quorvel Tunnel   Disconnected\r\n", {}},
        {"\r\nQuorvel    Meta Tunnel    Up\r\nwintun  Wintun Userspace Tunnel  DISCONNECTED\n  Mihomo\tMeta\tUp  \n",
         {QStringLiteral("Quorvel Meta Tunnel Up"), QStringLiteral("Mihomo Meta Up")}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(extractTunInterfaces(QString::fromUtf8(c.output)), c.adapters) << c.output;
    }
    EXPECT_EQ(tunMessage(0), u8("未发现匹配的虚拟网卡。请确认 TUN 已启用，并检查核心或系统权限。"));
    EXPECT_EQ(tunMessage(2), u8("已发现 2 个匹配的虚拟网卡；这只代表网卡已加载，不代表节点出口一定可用。"));
}

TEST(DiagnosticsRules, CurrentNodeAndItsEntry)
{
    const QList<models::Group> groups{
        diagGroup("GLOBAL", {"Proxy", "DIRECT"}),
        diagGroup("Proxy", {"Auto", "HK 01", "DIRECT"}),
        diagGroup("Auto", {"JP 01", "HK 01"}, QStringLiteral("JP 01")),
    };
    struct Case {
        const char *name;
        models::Mode mode;
        bool hasProfile;
        std::optional<QString> currentGroup;
        QList<models::Group> groups;
        models::StringMap selected;
        const char *nodeOrError;
        bool isError;
        const char *text;
    };
    const Case cases[] = {
        {"direct", models::Mode::direct, true, {}, groups, {}, "直连模式没有可检测的代理节点", true, "直连模式"},
        {"no profile", models::Mode::rule, false, {}, groups, {}, "请先登录并同步订阅", true, "未选择节点"},
        {"no groups", models::Mode::rule, true, {}, {}, {}, "未读取到节点列表，请先更新节点", true, "暂无节点"},
        {"global without GLOBAL", models::Mode::global, true, {}, groups.mid(1), {}, "未找到当前代理分组", true,
         "未选择节点"},
        {"nothing selected", models::Mode::rule, true, QStringLiteral("Proxy"), {diagGroup("Proxy", {"HK 01"})}, {},
         "当前分组还没有选择节点", true, "未选择节点"},
        {"profile's group", models::Mode::rule, true, QStringLiteral("Proxy"), groups,
         {{QStringLiteral("Proxy"), QStringLiteral("HK 01")}}, "HK 01", false, "HK 01"},
        {"nested group followed", models::Mode::rule, true, QStringLiteral("Proxy"), groups,
         {{QStringLiteral("Proxy"), QStringLiteral("Auto")}}, "JP 01", false, "JP 01"},
        {"built-in", models::Mode::rule, true, QStringLiteral("Proxy"), groups,
         {{QStringLiteral("Proxy"), QStringLiteral("direct")}}, "当前选择不是代理节点", true, "当前不是代理节点"},
        {"global", models::Mode::global, true, QStringLiteral("Proxy"), groups,
         {{QStringLiteral("GLOBAL"), QStringLiteral("Proxy")}, {QStringLiteral("Proxy"), QStringLiteral("HK 01")}},
         "HK 01", false, "HK 01"},
        {"unknown profile group: first shown", models::Mode::rule, true, QStringLiteral("Gone"), groups,
         {{QStringLiteral("GLOBAL"), QStringLiteral("Proxy")}, {QStringLiteral("Proxy"), QStringLiteral("HK 01")}},
         "HK 01", false, "HK 01"},
    };
    for (const Case &c : cases) {
        CurrentNodeInputs in;
        in.mode = c.mode;
        in.hasProfile = c.hasProfile;
        in.currentGroupName = c.currentGroup;
        in.groups = c.groups;
        // The groups shown in rule mode leave GLOBAL out.
        for (const auto &g : c.groups) {
            if (g.name != QLatin1String("GLOBAL")) {
                in.shownGroups.append(g);
            }
        }
        in.selectedMap = c.selected;
        const auto node = currentNodeOf(in);
        if (c.isError) {
            ASSERT_TRUE(std::holds_alternative<NodeLookupError>(node)) << c.name;
            EXPECT_EQ(std::get<NodeLookupError>(node).message, QString::fromUtf8(c.nodeOrError)) << c.name;
        } else {
            ASSERT_TRUE(std::holds_alternative<QString>(node)) << c.name;
            EXPECT_EQ(std::get<QString>(node), QString::fromUtf8(c.nodeOrError)) << c.name;
        }
        EXPECT_EQ(currentNodeText(in), QString::fromUtf8(c.text)) << c.name;
    }

    const auto config = models::Json::parse(R"({"proxies": [
        "not a map",
        {"name": "HK 01", "server": " 203.0.113.7 ", "port": 8443},
        {"name": "JP 01", "server": "198.51.100.2", "port": "443"},
        {"name": "SG 01", "server": "192.0.2.1", "port": 70000.9},
        {"name": "US 01", "server": "", "port": 443},
        {"name": "TW 01", "server": "192.0.2.9", "port": "x"}
    ]})");
    struct Entry { const char *node; const char *host; qint64 port; const char *error; };
    const Entry entries[] = {
        {"HK 01", "203.0.113.7", 8443, nullptr},
        {"JP 01", "198.51.100.2", 443, nullptr},
        {"SG 01", "192.0.2.1", 70000, nullptr}, // not range-checked here: the attempt fails instead
        {"US 01", nullptr, 0, "当前节点缺少可检测的入口信息"},
        {"TW 01", nullptr, 0, "当前节点缺少可检测的入口信息"},
        {"KR 01", nullptr, 0, "未在订阅配置中找到当前节点入口"},
    };
    for (const Entry &e : entries) {
        const auto target = nodeEntryTarget(config, QString::fromUtf8(e.node));
        if (e.error) {
            ASSERT_TRUE(std::holds_alternative<NodeLookupError>(target)) << e.node;
            EXPECT_EQ(std::get<NodeLookupError>(target).message, QString::fromUtf8(e.error)) << e.node;
        } else {
            ASSERT_TRUE(std::holds_alternative<TcpingTarget>(target)) << e.node;
            EXPECT_EQ(std::get<TcpingTarget>(target),
                      (TcpingTarget{QString::fromUtf8(e.host), e.port, QString::fromUtf8(e.node), true}));
        }
    }
    EXPECT_TRUE(std::holds_alternative<NodeLookupError>(nodeEntryTarget(models::Json::parse(R"({"proxies": {}})"),
                                                                        QStringLiteral("HK 01"))));
}

namespace {

class RecordingRunner final : public quorvel::platform::CommandRunner
{
public:
    QString program;
    QStringList arguments;
    QByteArray output;
    bool failStart = false;
    QCoro::Task<quorvel::platform::CommandResult> run(QString p, QStringList args) override
    {
        program = p;
        arguments = args;
        if (failStart) {
            throw quorvel::platform::CommandStartError("Exception: powershell did not finish in time");
        }
        co_return quorvel::platform::CommandResult{1, output, QByteArray("ignored")};
    }
};

} // namespace

TEST(DiagnosticsTunListers, PowerShellBySystemPathAndSysfs)
{
    EXPECT_EQ(windowsPowerShellPath(QStringLiteral("D:\\Win\\System32")),
              QStringLiteral("D:\\Win\\System32\\WindowsPowerShell\\v1.0\\powershell.exe"));
    EXPECT_EQ(windowsPowerShellPath(QString()), QStringLiteral("C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe"));
    RecordingRunner runner;
    runner.output = QByteArray("\r\nQuorvel Meta Tunnel Up\r\n");
    PowerShellTunAdapterLister lister(windowsPowerShellPath(QString()), runner);
    EXPECT_EQ(QCoro::waitFor(lister.listAdapters()), QStringLiteral("\r\nQuorvel Meta Tunnel Up\r\n"));
    EXPECT_EQ(runner.program, windowsPowerShellPath(QString()));
    ASSERT_EQ(runner.arguments.size(), 4);
    EXPECT_EQ(runner.arguments.mid(0, 3), (QStringList{"-NoProfile", "-NonInteractive", "-Command"}));
    const QStringList script = runner.arguments[3].split(QLatin1Char('\n'));
    ASSERT_EQ(script.size(), 4);
    EXPECT_EQ(script[1], QStringLiteral("            $_.Name -match 'Quorvel|Mihomo|Wintun|Meta' -or"));
    EXPECT_TRUE(script[3].startsWith(QStringLiteral("          } | Select-Object")));

    QTemporaryDir net;
    ASSERT_TRUE(net.isValid());
    const auto device = [&net](const char *name, const char *state, bool tun) {
        QDir(net.path()).mkpath(QString::fromLatin1(name));
        QFile operstate(net.filePath(QString::fromLatin1(name) + QStringLiteral("/operstate")));
        ASSERT_TRUE(operstate.open(QIODevice::WriteOnly));
        operstate.write(state);
        if (tun) {
            QFile flags(net.filePath(QString::fromLatin1(name) + QStringLiteral("/tun_flags")));
            ASSERT_TRUE(flags.open(QIODevice::WriteOnly));
            flags.write("0x1002\n");
        }
    };
    device("Quorvel", "unknown\n", true);
    device("eth0", "up\n", false);
    device("meta-tun", "down\n", true);
    device("wintun-x", "up\n", false);
    SysfsTunAdapterLister sysfs(net.path());
    const QString listing = QCoro::waitFor(sysfs.listAdapters());
    EXPECT_EQ(listing, QStringLiteral("Quorvel TUN Up\nmeta-tun TUN Disconnected\nwintun-x Adapter Up"));
    EXPECT_EQ(extractTunInterfaces(listing), (QStringList{"Quorvel TUN Up", "wintun-x Adapter Up"}));
    SysfsTunAdapterLister missing(net.filePath(QStringLiteral("absent")));
    EXPECT_THROW(static_cast<void>(missing.listing()), std::runtime_error);
}

namespace {

class FakeTunLister final : public TunAdapterLister
{
public:
    QString output;
    bool fail = false;
    QCoro::Task<QString> listAdapters() override
    {
        if (fail) {
            throw std::runtime_error("Exception: powershell.exe was not found");
        }
        // The promise may move from what it is given: hand it a copy.
        QString copy = output;
        co_return copy;
    }
};

/// A screen state on a container with scripted attempts: each attempt waits
/// until the test settles it, so stops and closings land mid-run.
struct DiagnosticsFlow : ::testing::Test {
    pr::testing::Harness h;
    std::unique_ptr<quorvel::state::Container> c;
    quorvel::testing::FakeTimerSource timers;
    std::unique_ptr<NetworkDiagnosticsViewState> vs = std::make_unique<NetworkDiagnosticsViewState>();
    QList<quorvel::common::Completion<TcpingAttempt>> pending;
    QList<TcpingTarget> dialled;
    QStringList toasts;
    QStringList copied;
    std::shared_ptr<FakeTunLister> tun = std::make_shared<FakeTunLister>();
    QList<int> diagnosedPorts;
    std::optional<quorvel::platform::ProxyDiagnostics> proxyAnswer;
    std::optional<models::Json> config;

    void SetUp() override { make(std::nullopt); }

    void make(std::optional<models::Profile> profile)
    {
        vs = std::make_unique<NetworkDiagnosticsViewState>();
        c.reset();
        c = h.make({pr::currentProfileProvider.overrideWithValue(profile)});
        DiagnosticsDeps deps;
        deps.timers = &timers;
        deps.attempt = [this](TcpingTarget target, int sequence) -> QCoro::Task<TcpingAttempt> {
            dialled.append(target);
            quorvel::common::Completion<TcpingAttempt> done;
            pending.append(done);
            const auto attempt = co_await done.wait();
            co_return attempt.value_or(TcpingAttempt::failed(sequence, QStringLiteral("gone")));
        };
        deps.getConfig = [this](qint64) -> QCoro::Task<models::Json> {
            if (!config) {
                throw std::runtime_error("Exception: the core has no such profile");
            }
            models::Json copy = *config;
            co_return copy;
        };
        deps.diagnoseProxy = [this](int port) -> QCoro::Task<quorvel::platform::ProxyDiagnostics> {
            diagnosedPorts.append(port);
            if (!proxyAnswer) {
                throw std::runtime_error("Exception: settings unreadable");
            }
            quorvel::platform::ProxyDiagnostics copy = *proxyAnswer;
            co_return copy;
        };
        deps.tunAdapters = tun;
        deps.showToast = [this](const QString &t) { toasts.append(t); };
        deps.copyText = [this](const QString &t) { copied.append(t); };
        vs->attach(c.get(), deps);
    }

    void settle(int index, TcpingAttempt attempt)
    {
        pending[index].complete(attempt);
        pr::testing::spin();
    }
    void pause()
    {
        timers.advance(std::chrono::milliseconds(450));
        pr::testing::spin();
    }
};

} // namespace

TEST_F(DiagnosticsFlow, TypedRunCountsStopsAndRefusesBadTargets)
{
    vs->setTargetText(QStringLiteral("example.test"));
    vs->setPortText(QStringLiteral("0"));
    vs->runTcping();
    EXPECT_EQ(toasts, QStringList{u8("请输入正确的地址和端口")});
    EXPECT_FALSE(vs->running());

    // Stop during the second of five attempts: that attempt completes and counts.
    vs->setPortText(QStringLiteral("443"));
    vs->setCountText(QString());
    vs->runTcping();
    EXPECT_TRUE(vs->running());
    EXPECT_TRUE(vs->busy());
    settle(0, TcpingAttempt::succeeded(1, QStringLiteral("192.0.2.1"), 30));
    EXPECT_EQ(vs->summary()->total, 1);
    pause();
    ASSERT_EQ(pending.size(), 2);
    vs->stopTcping();
    settle(1, TcpingAttempt::failed(2, u8("端口连接失败：连接超时"), QStringLiteral("192.0.2.1")));
    EXPECT_FALSE(vs->running());
    EXPECT_FALSE(vs->stopRequested());
    EXPECT_EQ(vs->summary()->total, 2);
    EXPECT_EQ(vs->summary()->successes, 1);
    EXPECT_EQ(pending.size(), 2);
    EXPECT_EQ(timers.pending(), 0u);
    const QVariantList rows = vs->attemptRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap().value("title").toString(), u8("#1 连接成功 30ms"));
    EXPECT_EQ(rows[1].toMap().value("title").toString(), u8("#2 连接失败"));
    EXPECT_EQ(rows[1].toMap().value("endpoint").toString(), QStringLiteral("192.0.*.1:**443"));
    EXPECT_EQ(vs->summaryMap().value("rate").toString(), QStringLiteral("50%"));

    vs->copyReport();
    ASSERT_EQ(copied.size(), 1);
    EXPECT_TRUE(copied[0].startsWith(QStringLiteral("TCPing example.test:443\n")));
    EXPECT_EQ(toasts.last(), u8("诊断结果已复制"));
    vs->clear();
    EXPECT_FALSE(vs->hasSummary());
    vs->copyReport(); // nothing to report
    EXPECT_EQ(copied.size(), 1);

    // Count 0 gives one attempt.
    vs->setCountText(QStringLiteral("0"));
    vs->runTcping();
    settle(2, TcpingAttempt::succeeded(1, QStringLiteral("192.0.2.1"), 5));
    EXPECT_FALSE(vs->running());
    EXPECT_EQ(pending.size(), 3);
}

TEST_F(DiagnosticsFlow, ClosingTheScreenMidRunTouchesNothing)
{
    vs->setTargetText(QStringLiteral("[::1]:8080"));
    vs->runTcping();
    ASSERT_EQ(dialled.size(), 1);
    EXPECT_EQ(dialled[0].host, QStringLiteral("::1"));
    EXPECT_EQ(dialled[0].port, 8080);
    vs.reset();
    settle(0, TcpingAttempt::succeeded(1, QStringLiteral("::1"), 1));
    pause();
    EXPECT_EQ(pending.size(), 1) << "no attempt after the screen closed";
}

TEST_F(DiagnosticsFlow, CurrentNodeRun)
{
    // No profile: the lookup's message as a toast, and the flag drops again.
    vs->runCurrentNodeTcping();
    pr::testing::spin();
    EXPECT_EQ(toasts, QStringList{u8("请先登录并同步订阅")});
    EXPECT_FALSE(vs->currentNodeRunning());

    models::Profile profile;
    profile.id = 7;
    profile.currentGroupName = QStringLiteral("Proxy");
    make(profile);
    toasts.clear();
    c->notifier(pr::groupsProvider)->setState(QList<models::Group>{
        diagGroup("Proxy", {"Auto", "HK 01"}, QStringLiteral("Auto")), diagGroup("Auto", {"JP 01"}, QStringLiteral("JP 01"))});
    pr::testing::spin();
    EXPECT_EQ(vs->nodeText(), QStringLiteral("JP 01"));

    // The core cannot give the configuration: its cleaned error.
    vs->runCurrentNodeTcping();
    pr::testing::spin();
    EXPECT_EQ(toasts, QStringList{QStringLiteral("the core has no such profile")});
    EXPECT_FALSE(vs->busy());

    config = models::Json::parse(R"({"proxies": [{"name": "JP 01", "server": "203.0.113.7", "port": 8443}]})");
    vs->setCountText(QStringLiteral("1"));
    vs->runCurrentNodeTcping();
    pr::testing::spin();
    EXPECT_TRUE(vs->currentNodeRunning());
    vs->runCurrentNodeTcping(); // refused while one is under way
    vs->runTcping();            // and so is a typed run
    ASSERT_EQ(dialled.size(), 1);
    EXPECT_EQ(dialled[0], (TcpingTarget{QStringLiteral("203.0.113.7"), 8443, QStringLiteral("JP 01"), true}));
    settle(0, TcpingAttempt::succeeded(1, QStringLiteral("203.0.113.7"), 44));
    EXPECT_FALSE(vs->currentNodeRunning());
    EXPECT_FALSE(vs->running());
    vs->copyReport();
    ASSERT_EQ(copied.size(), 1);
    EXPECT_EQ(copied[0].split(QLatin1Char('\n')).first(), u8("TCPing JP 01（地址已隐藏）"));
    EXPECT_FALSE(copied[0].contains(QStringLiteral("113"))) << copied[0].toStdString();
}

TEST_F(DiagnosticsFlow, Checks)
{
    EXPECT_EQ(vs->mixedPort(), 7890);
    proxyAnswer = quorvel::platform::makeProxyDiagnostics(7890, true, false);
    vs->runSystemProxyDiagnostics();
    // The pill follows the setting at once; the check keeps its port.
    c->notifier(pr::patchClashConfigProvider)->update([](models::PatchClashConfig p) {
        p.mixedPort = 7899;
        p.tun.enable = true;
        return p;
    });
    pr::testing::spin();
    EXPECT_EQ(vs->mixedPort(), 7899);
    EXPECT_EQ(diagnosedPorts, QList<int>{7890});
    EXPECT_FALSE(vs->proxyChecking());
    EXPECT_EQ(vs->proxyResult(), proxyAnswer);
    EXPECT_EQ(vs->proxyResultMap().value("systemProxyMatches"), QVariant(false));
    proxyAnswer.reset();
    vs->runSystemProxyDiagnostics();
    pr::testing::spin();
    EXPECT_FALSE(vs->proxyResult().has_value()) << "a failed check forgets the last result";
    EXPECT_EQ(toasts.last(), QStringLiteral("settings unreadable"));

    tun->output = QStringLiteral("---\r\nQuorvel  Quorvel Tunnel  Disconnected\r\n");
    vs->runTunDiagnostics();
    pr::testing::spin();
    ASSERT_TRUE(vs->tunResult().has_value());
    EXPECT_TRUE(vs->tunResult()->tunEnabled);
    EXPECT_TRUE(vs->tunResult()->adapters.isEmpty());
    EXPECT_EQ(vs->tunResult()->message, tunMessage(0));
    tun->fail = true;
    vs->runTunDiagnostics();
    pr::testing::spin();
    EXPECT_FALSE(vs->tunResult().has_value());
    EXPECT_FALSE(vs->tunChecking());
    EXPECT_EQ(toasts.last(), QStringLiteral("powershell.exe was not found"));
}

TEST(DiagnosticsLoopback, RunsTheEngineAgainstALocalServer)
{
    QTcpServer open;
    ASSERT_TRUE(open.listen(QHostAddress::LocalHost));
    pr::testing::Harness h;
    auto c = h.make();
    NetworkDiagnosticsViewState vs;
    DiagnosticsDeps deps;
    deps.timers = &quorvel::common::QtTimerSource::instance();
    deps.attempt = [](TcpingTarget target, int sequence) {
        return tcpingOnce(std::move(target), sequence, quorvel::common::QtTimerSource::instance());
    };
    vs.attach(c.get(), deps);
    vs.setTargetText(QStringLiteral("127.0.0.1:%1").arg(open.serverPort()));
    vs.setCountText(QStringLiteral("2"));
    const auto target = parseTcpingTarget(vs.targetText(), vs.portText());
    ASSERT_TRUE(target.has_value());
    QCoro::waitFor(vs.tcpingTarget(*target));
    ASSERT_EQ(vs.attempts().size(), 2);
    EXPECT_TRUE(vs.attempts()[0].success);
    EXPECT_EQ(vs.attempts()[1].ip, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(vs.summary()->successes, 2);
    EXPECT_FALSE(vs.running());
}

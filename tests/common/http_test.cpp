#include "common/common_print.h"
#include "common/http_overrides.h"
#include "common/request.h"
#include "common/wait_for_task.h"
#include "l10n/app_localizations.h"
#include "loopback_http_server.h"

#include "fake_timer_source.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace std::chrono_literals;
using namespace quorvel::common;
using quorvel::testing::FakeTimerSource;
using quorvel::models::IpInfo;
using quorvel::models::Result;
using ProxyState = TolvaneHttpOverrides::ProxyState;

namespace {

// Restores the process-wide proxy choice after a test.
struct ProxyStateGuard
{
    ~ProxyStateGuard() { TolvaneHttpOverrides::setProxyState({}); }
};

Request::Options options(QList<IpService> services = {})
{
    return Request::Options{[] { return QStringLiteral("Quorvel/v9.9.9 ridiv-odida Platform/test"); },
                            std::move(services), 60s, 10s};
}

QString text(const char *key)
{
    quorvel::l10n::AppLocalizations::load(quorvel::l10n::LocaleId{"en", std::nullopt, std::nullopt});
    return quorvel::l10n::currentAppLocalizations().text(QString::fromLatin1(key));
}

} // namespace

struct ProxyCase
{
    const char *url;
    ProxyState state;
    const char *expected;
};

TEST(HttpOverrides, ProxyChoice)
{
    ProxyStateGuard guard;
    const std::vector<ProxyCase> cases{
        {"http://127.0.0.1:9090/x", {true, false, 7890}, "DIRECT"},
        {"http://localhost:9090/x", {true, false, 7890}, "PROXY localhost:7890"},
        {"https://example.com/sub?token=1", {true, false, 7890}, "PROXY localhost:7890"},
        {"https://example.com/", {true, true, 7890}, "DIRECT"},
        {"https://example.com/", {false, false, 7890}, "DIRECT"},
        {"https://example.com/", {true, false, 17890}, "PROXY localhost:17890"},
        {"http://[::1]:80/", {true, false, 7890}, "PROXY localhost:7890"},
    };
    for (const auto &c : cases) {
        TolvaneHttpOverrides::setProxyState(c.state);
        EXPECT_EQ(TolvaneHttpOverrides::handleFindProxy(QUrl(c.url)).toStdString(), c.expected) << c.url;
    }
    TolvaneHttpOverrides::setProxyState({true, false, 7891});
    const auto proxy = TolvaneHttpOverrides::proxyFor(QUrl("https://example.com/"));
    EXPECT_EQ(proxy.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(proxy.hostName(), "localhost");
    EXPECT_EQ(proxy.port(), 7891);
    EXPECT_EQ(TolvaneHttpOverrides::proxyFor(QUrl("http://127.0.0.1/")).type(), QNetworkProxy::NoProxy);
}

TEST(HttpOverrides, RequestsFollowTheChoice)
{
    ProxyStateGuard guard;
    TolvaneHttpOverrides::install();
    LoopbackHttpServer origin;
    LoopbackHttpServer mixedPort;
    origin.route("/x", {200, {}, "origin", false});
    mixedPort.route("/x", {200, {}, "via proxy", false});
    FakeTimerSource timers;
    Request request(timers, options());

    TolvaneHttpOverrides::setProxyState({true, false, mixedPort.port()});
    const QString viaLocalhost = QStringLiteral("http://localhost:%1/x").arg(origin.port());
    EXPECT_EQ(waitForTask(request.getTextResponseForUrl(viaLocalhost)).body, "via proxy");
    ASSERT_EQ(mixedPort.received.size(), 1);
    EXPECT_EQ(mixedPort.received[0].target, viaLocalhost.toLatin1());

    EXPECT_EQ(waitForTask(request.getTextResponseForUrl(origin.url("/x"))).body, "origin");

    TolvaneHttpOverrides::setProxyState({true, true, mixedPort.port()});
    EXPECT_EQ(waitForTask(request.getTextResponseForUrl(viaLocalhost)).body, "origin");
    EXPECT_EQ(mixedPort.received.size(), 1);
}

TEST(Request, DownloadReturnsBodyHeadersAndSendsUserAgent)
{
    LoopbackHttpServer server;
    server.route("/sub", {200, {{"Subscription-Userinfo", "upload=1; total=5"}}, "proxies: []", false});
    FakeTimerSource timers;
    Request request(timers, options());
    const auto response = waitForTask(request.getFileResponseForUrl(server.url("/sub?token=secret")));
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, "proxies: []");
    EXPECT_EQ(response.header("subscription-userinfo"), QString("upload=1; total=5"));
    ASSERT_EQ(server.received.size(), 1);
    EXPECT_EQ(server.received[0].headers.value("user-agent"), "Quorvel/v9.9.9 ridiv-odida Platform/test");
}

struct DownloadErrorCase
{
    const char *name;
    LoopbackHttpServer::Reply reply;
    bool closedPort;
    const char *expectedMessageKey; // a user text, or null for an HttpError
    HttpError::Kind expectedKind;
};

class DownloadErrors : public ::testing::TestWithParam<DownloadErrorCase>
{
};

TEST_P(DownloadErrors, GiveTheRightError)
{
    const auto &c = GetParam();
    LoopbackHttpServer server;
    server.route("/sub", c.reply);
    FakeTimerSource timers;
    (void)text("networkException");
    Request request(timers, options());
    // A stalled server: the time-out fires once the request has arrived.
    server.onRequest = [&](const auto &) {
        if (c.reply.stall)
            timers.advance(60s);
    };
    QString url = server.url("/sub");
    if (c.closedPort) {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        url = QStringLiteral("http://127.0.0.1:%1/sub").arg(probe.serverPort());
        probe.close();
    }
    try {
        (void)waitForTask(request.getFileResponseForUrl(url));
        FAIL() << "expected an error";
    } catch (const NetworkMessageError &error) {
        ASSERT_NE(c.expectedMessageKey, nullptr) << error.what();
        EXPECT_EQ(QString::fromUtf8(error.what()), text(c.expectedMessageKey));
    } catch (const HttpError &error) {
        ASSERT_EQ(c.expectedMessageKey, nullptr) << error.what();
        EXPECT_EQ(error.kind(), c.expectedKind) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, DownloadErrors,
    ::testing::Values(
        DownloadErrorCase{"not found", {404, {}, "no", false}, false, "networkException", {}},
        DownloadErrorCase{"server error", {500, {}, "no", false}, false, "networkException", {}},
        DownloadErrorCase{"stalled", {200, {}, {}, true}, false, nullptr, HttpError::Kind::Timeout},
        DownloadErrorCase{"refused", {}, true, nullptr, HttpError::Kind::Connection}),
    [](const auto &info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(Request, TextDownloadPassesClientErrors)
{
    LoopbackHttpServer server;
    FakeTimerSource timers;
    Request request(timers, options());
    try {
        (void)waitForTask(request.getTextResponseForUrl(server.url("/missing")));
        FAIL() << "expected an error";
    } catch (const HttpError &error) {
        EXPECT_EQ(error.kind(), HttpError::Kind::BadResponse);
        EXPECT_EQ(error.statusCode(), 404);
    }
}

// Every download is bounded in size and in total time, whatever the server
// sends: a body longer than the cap, announced or not, and an endless body that
// keeps the idle time-out alive (each chunk moves the fake clock by 200 ms).
TEST(Request, DownloadsAreBoundedInSizeAndTime)
{
    using Reply = LoopbackHttpServer::Reply;
    struct Case
    {
        const char *name;
        Reply reply;
        std::optional<HttpError::Kind> expected; // none: the body arrives
    };
    const Case cases[] = {
        {"body at the cap", Reply{200, {}, QByteArray(1024, 'x')}, std::nullopt},
        {"announced body over the cap", Reply{200, {}, QByteArray(4096, 'x')}, HttpError::Kind::TooLarge},
        {"endless body of large chunks", Reply{200, {}, QByteArray(300, 'x'), false, 5ms}, HttpError::Kind::TooLarge},
        {"endless trickle of single bytes", Reply{200, {}, "x", false, 5ms}, HttpError::Kind::Timeout},
    };
    for (const auto &c : cases) {
        LoopbackHttpServer server;
        server.route("/sub", c.reply);
        FakeTimerSource timers;
        server.onChunk = [&] { timers.advance(200ms); };
        Request::Options limits = options();
        limits.downloadTimeout = 10s;
        limits.downloadTotalTimeout = 30s;
        limits.maxDownloadBytes = 1024;
        Request request(timers, limits);
        try {
            const HttpResponse response = waitForTask(request.getFileResponseForUrl(server.url("/sub")));
            EXPECT_FALSE(c.expected) << c.name;
            EXPECT_EQ(response.body, c.reply.body) << c.name;
        } catch (const HttpError &error) {
            ASSERT_TRUE(c.expected) << c.name << ": " << error.what();
            EXPECT_EQ(error.kind(), *c.expected) << c.name << ": " << error.what();
        }
        // The endless bodies stopped at their bound (30 s is 150 chunks), long before this count.
        EXPECT_LT(server.chunksSent, 1000) << c.name;
    }
}

// The IP check against seven scripted services on one loopback server.
struct IpCase
{
    const char *name;
    QList<LoopbackHttpServer::Reply> replies; // one per service
    enum class Then { Nothing, AdvanceTimers, CancelToken } then;
    Result<IpInfo> expected;
};

class IpCheck : public ::testing::TestWithParam<IpCase>
{
};

TEST_P(IpCheck, FirstGoodAnswerWins)
{
    const auto &c = GetParam();
    ASSERT_EQ(c.replies.size(), 7);
    // One server per service: the client opens at most six connections per
    // host and port, and the services are separate hosts.
    std::vector<std::unique_ptr<LoopbackHttpServer>> servers;
    QList<IpService> services;
    const char *keys[7][2] = {{"ip", "country_code"}, {"ip", "cc"}, {"ip", "country_code"}, {"ip", "cc"},
                              {"query", "countryCode"}, {"ip", "country_code"}, {"ip", "country"}};
    FakeTimerSource timers;
    CancelToken token;
    int received = 0;
    for (int i = 0; i < 7; ++i) {
        auto server = std::make_unique<LoopbackHttpServer>();
        server->route("/json", c.replies[i]);
        services.append({server->url("/json"), keys[i][0], keys[i][1]});
        server->onRequest = [&](const LoopbackHttpServer::Received &request) {
            EXPECT_EQ(request.headers.value("user-agent"), Request::browserUserAgent.toLatin1());
            if (++received != 7)
                return;
            if (c.then == IpCase::Then::AdvanceTimers)
                timers.advance(10s);
            else if (c.then == IpCase::Then::CancelToken)
                token.cancel();
        };
        servers.push_back(std::move(server));
    }
    Request request(timers, options(services));
    const auto result = waitForTask(request.checkIp(token));
    EXPECT_EQ(result, c.expected) << result.toString().toStdString();
    EXPECT_TRUE(token.isCancelled());
    EXPECT_EQ(timers.pending(), 0u);
}

namespace {
using R = LoopbackHttpServer::Reply;
const R kFail{500, {}, "{}", false};
const R kStall{200, {}, {}, true};
const R kEmpty{204, {}, {}, false};
R json(const char *body) { return R{200, {{"Content-Type", "application/json"}}, body, false}; }
const Result<IpInfo> kNoData{std::nullopt, quorvel::models::ResultType::success, QString()};
} // namespace

INSTANTIATE_TEST_SUITE_P(Table, IpCheck,
    ::testing::Values(
        IpCase{"one_good_others_fail",
               {kFail, kFail, kFail, kFail, json(R"({"query":"203.0.113.5","countryCode":"DE"})"), kFail, kFail},
               IpCase::Then::Nothing, Result<IpInfo>::success({"203.0.113.5", "DE"})},
        IpCase{"one_good_others_stall",
               {kStall, kStall, kStall, kStall, kStall, kStall, json(R"({"ip":"198.51.100.7","country":"JP"})")},
               IpCase::Then::Nothing, Result<IpInfo>::success({"198.51.100.7", "JP"})},
        IpCase{"all_fail",
               {kFail, kEmpty, json(R"({"ip":"1.2.3.4"})"), json(R"({"ip":"1.2.3.4","cc":5})"), json("not json"),
                json("[1]"), kFail},
               IpCase::Then::Nothing, kNoData},
        IpCase{"all_time_out", {kStall, kStall, kStall, kStall, kStall, kStall, kStall},
               IpCase::Then::AdvanceTimers, kNoData},
        IpCase{"cancelled", {kStall, kStall, kStall, kStall, kStall, kStall, kStall}, IpCase::Then::CancelToken,
               Result<IpInfo>::error("cancelled")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Request, PackageUserAgent)
{
    const QString ua = packageUserAgent("1.2.3");
    EXPECT_TRUE(ua.startsWith("Quorvel/v1.2.3 ridiv-odida Platform/")) << ua.toStdString();
}

TEST(Request, LogsNeverCarryTokens)
{
    std::vector<QString> lines;
    quorvel::common::commonPrint().attach(
        [&](quorvel::models::LogLevel, const QString &line) { lines.push_back(line); });
    ProxyStateGuard guard;
    TolvaneHttpOverrides::setProxyState({true, true, 7890});
    LoopbackHttpServer server;
    FakeTimerSource timers;
    Request request(timers, options());
    const QString url = QStringLiteral("http://user:pa55word@127.0.0.1:%1/sub?token=s3cret#frag").arg(server.port());
    EXPECT_THROW((void)waitForTask(request.getFileResponseForUrl(url)), NetworkMessageError);
    (void)TolvaneHttpOverrides::handleFindProxy(QUrl("https://user:pa55word@example.com/sub?token=s3cret"));
    quorvel::common::commonPrint().detach();
    ASSERT_GE(lines.size(), 2u);
    for (const auto &line : lines) {
        EXPECT_FALSE(line.contains("s3cret")) << line.toStdString();
        EXPECT_FALSE(line.contains("pa55word")) << line.toStdString();
    }
}

TEST(Request, ProcessWideInstance)
{
    // Made once, on first use, with the shared timers; the same object after.
    EXPECT_EQ(&Request::instance(), &Request::instance());
    EXPECT_EQ(&QtTimerSource::instance(), &QtTimerSource::instance());
    EXPECT_EQ(QtTimerSource::instance().parent(), QCoreApplication::instance());
}

TEST(Request, IpCheckServicesFromTheBuildSetting)
{
    using quorvel::common::IpService;
    struct Case
    {
        const char *text;
        QList<IpService> expected;
    };
    const IpService loopback{QStringLiteral("http://127.0.0.1:8/json"), QStringLiteral("ip"), QStringLiteral("cc")};
    const IpService secure{QStringLiteral("https://example.test/ip"), QStringLiteral("query"), QStringLiteral("country")};
    const Case cases[] = {
        {"", {}},
        {"http://127.0.0.1:8/json|ip|cc", {loopback}},
        {"http://127.0.0.1:8/json|ip|cc;https://example.test/ip|query|country;", {loopback, secure}},
        {"http://127.0.0.1:8/json|ip", {}},                        // a key missing
        {"http://127.0.0.1:8/json|ip|cc|more", {}},                // one part too many
        {"ftp://127.0.0.1/json|ip|cc;http://127.0.0.1:8/json|ip|cc", {loopback}}, // another scheme
        {"http://127.0.0.1:8/json||cc", {}},                       // an empty key
    };
    for (const auto &k : cases) {
        const auto parsed = quorvel::common::parseIpServices(QString::fromLatin1(k.text));
        ASSERT_EQ(parsed.size(), k.expected.size()) << k.text;
        for (qsizetype i = 0; i < parsed.size(); ++i) {
            EXPECT_EQ(parsed[i].url, k.expected[i].url) << k.text;
            EXPECT_EQ(parsed[i].ipKey, k.expected[i].ipKey) << k.text;
            EXPECT_EQ(parsed[i].countryKey, k.expected[i].countryKey) << k.text;
        }
    }
    // The build's list is the seven public services, and a test can replace it.
    EXPECT_EQ(quorvel::common::Request::defaultIpServices().size(), 7);
    quorvel::common::Request request{quorvel::common::QtTimerSource::instance(), {}};
    request.setIpServices({loopback});
    ASSERT_EQ(request.options().ipServices.size(), 1);
    EXPECT_EQ(request.options().ipServices.constFirst().url, loopback.url);
}

TEST(Request, TheSharedInstanceKeepsItsTimeOutsAndServices)
{
    // A download through the shared instance must not time out at once.
    const auto &options = quorvel::common::Request::instance().options();
    EXPECT_EQ(options.downloadTimeout, std::chrono::milliseconds(60000));
    EXPECT_EQ(options.ipCheckTimeout, std::chrono::milliseconds(10000));
    EXPECT_FALSE(options.ipServices.isEmpty());
    ASSERT_TRUE(options.userAgent);
    EXPECT_FALSE(options.userAgent().isEmpty());
}

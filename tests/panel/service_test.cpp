#include "panel_service_fixture.h"
#include "test_crypto.h"

#include "loopback_http_server.h"
#include "silent_port.h"

#include <QFile>


TEST_F(QuorvelServiceTest, ResolvesFromMirrorsInOrderSkippingUnhealthy)
{
    // The first mirror has nothing (404); the second serves an encrypted list.
    const QByteArray list = QStringLiteral(R"({"urls":["%1","%2"],"node_host_rewrite":{"a.example.com":"b.example.com"}})")
                                .arg(panel->node("a"), panel->node("b"))
                                .toUtf8();
    panel->setMirror(2, encryptList(list, "pelmoraste.net47"));
    panel->setFaults("a:/api/v1/guest/comm/config=fail");
    QuorvelAuthService service(config());
    waitForTask(service._ensureApiConfig());
    EXPECT_EQ(service.activeApiBaseUrl(), panel->node("b"));
    EXPECT_EQ(stored("quorvel_api_base_url"), panel->node("b"));
    EXPECT_EQ(service.nodeHostRewriteMap().value("a.example.com"), "b.example.com");
    EXPECT_TRUE(stored("quorvel_remote_api_config_text").has_value());
    const auto mirror = panel->requests("/mirror2/ovcache.txt");
    ASSERT_EQ(mirror.size(), 1u);
    EXPECT_EQ(mirror[0]["headers"]["cache-control"], "no-cache");
    EXPECT_EQ(panel->requests("/mirror1/ovcache.txt").size(), 1u);
    // Both addresses are checked once (side by side, so in no fixed order).
    EXPECT_EQ(panel->requests("/api/v1/guest/comm/config", "a").size(), 1u);
    EXPECT_EQ(panel->requests("/api/v1/guest/comm/config", "b").size(), 1u);
}

// The addresses are checked side by side, yet the first healthy one in list order is
// taken: a slower earlier address keeps its place, and one that never takes the
// connection is passed over shortly after a later one answered, not at its time-out.
TEST_F(QuorvelServiceTest, HealthChecksSideBySideKeepListOrder)
{
    using namespace std::chrono_literals;
    quorvel::platform::testing::SilentPort silent;
    ASSERT_TRUE(silent.isSilent());
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1/n-silent").arg(silent.port());
    struct Case
    {
        const char *name;
        QString list;
        QString faults;
        std::chrono::milliseconds preferenceWait;
        QString taken;
    } cases[] = {
        {"a slower healthy first address is waited for", panel->node("a") + " " + panel->node("b"),
         "a:/api/v1/guest/comm/config=slow:300", 60s, panel->node("a")},
        {"an unhealthy first address is passed over", panel->node("a") + " " + panel->node("b"),
         "a:/api/v1/guest/comm/config=503", 60s, panel->node("b")},
        // The connect time-out is far beyond the test's own limit: waiting for it fails the test.
        {"an unreachable first address is passed over", unreachable + " " + panel->node("b"), {}, 50ms,
         panel->node("b")},
        {"the first of several healthy addresses is taken",
         panel->node("a") + " " + panel->node("b") + " " + panel->node("c"), {}, 50ms, panel->node("a")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        panel->reset();
        panel->setMirror(1, c.list.toUtf8());
        panel->setFaults(c.faults);
        auto config = this->config();
        config.healthConnectTimeout = 600s;
        config.healthPreferenceWait = c.preferenceWait;
        QuorvelAuthService service(config);
        waitForTask(service._ensureApiConfig(true));
        EXPECT_EQ(service.activeApiBaseUrl(), c.taken);
        EXPECT_EQ(stored("quorvel_api_base_url"), c.taken);
    }
}

TEST_F(QuorvelServiceTest, StoredAddressAndDeprecatedHosts)
{
    // No list: the stored address is checked and kept.
    store->set("quorvel_api_base_url", (panel->node("s") + "//").toStdString());
    {
        QuorvelAuthService service(config());
        waitForTask(service._ensureApiConfig());
        EXPECT_EQ(service.activeApiBaseUrl(), panel->node("s"));
    }
    // An unhealthy stored address stays active when nothing else answers.
    panel->setFaults("s:*=503");
    {
        QuorvelAuthService service(config());
        waitForTask(service._ensureApiConfig());
        EXPECT_EQ(service.activeApiBaseUrl(), panel->node("s"));
        EXPECT_TRUE(service.apiConfigResolved());
    }
    // A stored address on a deprecated host is removed and never used.
    auto c = config();
    c.deprecatedHosts = {"127.0.0.1"};
    QuorvelAuthService deprecated(c);
    EXPECT_EQ(errorOf([&]() -> QCoro::Task<Json> {
                  co_await deprecated._ensureApiConfig();
                  co_return Json();
              }()),
              texts::noRoute);
    EXPECT_FALSE(store->get("quorvel_api_base_url").has_value());
}

TEST_F(QuorvelServiceTest, OneResolutionInFlightAndOneHourFreshness)
{
    panel->setMirror(1, panel->node("a").toUtf8());
    QuorvelAuthService service(config());
    // An unforced and a forced resolution started together share one download.
    auto both = [&]() -> QCoro::Task<Json> {
        auto first = service._ensureApiConfig(false);
        auto second = service._ensureApiConfig(true);
        co_await std::move(first);
        co_await std::move(second);
        co_return Json();
    };
    (void)waitForTask(both());
    EXPECT_EQ(panel->requests("/mirror1/ovcache.txt").size(), 1u);
    EXPECT_EQ(panel->requests("/api/v1/guest/comm/config").size(), 1u);

    struct Step
    {
        int minutesLater;
        size_t checks; // health checks so far
    } steps[] = {{59, 1}, {61, 2}};
    const QDateTime start = now;
    for (const auto &step : steps) {
        now = start.addSecs(step.minutesLater * 60);
        waitForTask(service._ensureApiConfig());
        EXPECT_EQ(panel->requests("/api/v1/guest/comm/config").size(), step.checks) << step.minutesLater;
    }
    // The list cached with the first resolution was an hour old by then, so it was downloaded again.
    EXPECT_EQ(panel->requests("/mirror1/ovcache.txt").size(), 2u);
}

TEST_F(QuorvelServiceTest, CachedListAgeDecidesDownload)
{
    struct Case
    {
        qint64 ageMs; // negative: in the future
        bool downloads;
    } cases[] = {{59 * 60'000, false}, {60 * 60'000, true}, {-301'000, true}, {-299'000, false}};
    panel->setMirror(1, panel->node("a").toUtf8());
    for (const auto &c : cases) {
        panel->clearLog();
        store->set("quorvel_remote_api_config_text", panel->node("a").toStdString());
        store->set("quorvel_remote_api_config_fetched_at", now.toMSecsSinceEpoch() - c.ageMs);
        QuorvelAuthService service(config());
        waitForTask(service._ensureApiConfig());
        EXPECT_EQ(panel->requests("/mirror1/ovcache.txt").size(), c.downloads ? 1u : 0u) << c.ageMs;
        EXPECT_EQ(service.activeApiBaseUrl(), panel->node("a"));
    }
}

TEST_F(QuorvelServiceTest, FailedCandidatesAreCheckedLast)
{
    panel->setMirror(1, QStringLiteral("%1 | %2").arg(panel->node("a"), panel->node("b")).toUtf8());
    panel->setFaults("a:/api/v1/user/info=502");
    QuorvelAuthService service(config());
    waitForTask(service._ensureApiConfig());
    ASSERT_EQ(service.activeApiBaseUrl(), panel->node("a"));
    panel->clearLog();
    // A 502 moves to b; the call is sent once more there and its reply returned.
    HttpRequestSpec spec = get("/api/v1/user/info");
    spec.headers.append(qMakePair(QByteArray("Authorization"), QByteArray("Bearer demo-auth-token")));
    const Json body = waitForTask(service._call(spec));
    EXPECT_EQ(body["data"]["email"], "demo@example.com");
    EXPECT_EQ(service.activeApiBaseUrl(), panel->node("b"));
    EXPECT_EQ(service.failedApiBaseUrls(), QStringList{panel->node("a")});
    const auto calls = panel->requests("/api/v1/user/info");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0]["node"], "a");
    EXPECT_EQ(calls[1]["node"], "b");
    // The forced resolution skipped the failed a.
    EXPECT_EQ(panel->requests("/api/v1/guest/comm/config", "a").size(), 0u);
}

TEST_F(QuorvelServiceTest, NoOtherHealthyAddressFailsWithFirstError)
{
    panel->setMirror(1, panel->node("a").toUtf8());
    QuorvelAuthService service(config());
    waitForTask(service._ensureApiConfig());
    panel->setFaults("a:/api/v1/user/info=text500");
    panel->clearLog();
    EXPECT_EQ(errorOf(service._call(get("/api/v1/user/info"))), "服务维护中");
    EXPECT_EQ(panel->requests("/api/v1/user/info").size(), 1u);
}

// Each reply form gives its text; only network-kind failures move the address.
TEST_F(QuorvelServiceTest, ReplyFormsGiveTheirTexts)
{
    panel->setMirror(1, panel->node("a").toUtf8());
    struct Case
    {
        QString fault;
        QString want;
        size_t resolutions; // forced health checks after the failure
    } cases[] = {
        {"a:/api/v1/user/info=fail", "余额不足", 0},
        {"a:/api/v1/user/info=empty", texts::emptyReply, 0},
        {"a:/api/v1/user/info=msg401", "令牌无效", 0},
        {"a:/api/v1/user/info=403", texts::rejected, 0},
        {"a:/api/v1/user/info=404", texts::tryLater, 1},
        {"a:/api/v1/user/info=slow:4000", texts::timeout, 1},
        {"a:/api/v1/user/info=drop", texts::network, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault.toStdString());
        panel->setFaults(c.fault);
        QuorvelAuthService service(config());
        waitForTask(service._ensureApiConfig());
        panel->clearLog();
        HttpRequestSpec spec = get("/api/v1/user/info");
        spec.headers.append(qMakePair(QByteArray("Authorization"), QByteArray("Bearer demo-auth-token")));
        EXPECT_EQ(errorOf(service._call(spec)), c.want);
        EXPECT_EQ(panel->requests("/api/v1/guest/comm/config").size(), c.resolutions);
    }
}

TEST_F(QuorvelServiceTest, RequestFormAndBodyKeyOrder)
{
    panel->setMirror(1, panel->node("a").toUtf8());
    QuorvelAuthService service(config());
    HttpRequestSpec spec;
    spec.method = "POST";
    spec.target = QStringLiteral("/api/v1/user/ticket/save");
    spec.headers.append(qMakePair(QByteArray("Authorization"), QByteArray("Bearer demo-auth-token")));
    spec.jsonBody = Json::parse(R"({"subject":"s","level":1,"message":"m"})");
    (void)waitForTask(service._call(spec));
    const auto calls = panel->requests("/api/v1/user/ticket/save");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["method"], "POST");
    EXPECT_EQ(calls[0]["body"], R"({"subject":"s","level":1,"message":"m"})");
    EXPECT_EQ(calls[0]["headers"]["accept"], "application/json");
    EXPECT_EQ(calls[0]["headers"]["user-agent"], "Quorvel/4.3.7");
    EXPECT_EQ(calls[0]["headers"]["content-type"], "application/json");
    EXPECT_EQ(calls[0]["headers"]["authorization"], "Bearer demo-auth-token");
}

// Requests to third-party addresses neither need nor touch the panel's addresses.
TEST_F(QuorvelServiceTest, OutsideRequestsLeavePanelAddressesAlone)
{
    QuorvelAuthService service(config()); // no mirror list, no stored address: the panel is unreachable
    const HttpReply reply =
        waitForTask(service._request(get(panel->url("/api/v1/client/subscribe?token=t")), QuorvelAuthService::Target::outside));
    EXPECT_EQ(reply.status, 200);
    EXPECT_FALSE(reply.header("subscription-userinfo").isEmpty());
    panel->setFaults("/api/v1/client/subscribe=502");
    EXPECT_EQ(errorOfReply(service._request(get(panel->url("/api/v1/client/subscribe?token=t")),
                                            QuorvelAuthService::Target::outside)),
              texts::tryLater);
    // A refused port says so, without the URL.
    EXPECT_EQ(errorOfReply(service._request(get("http://127.0.0.1:1/x?token=secret"), QuorvelAuthService::Target::outside)),
              texts::network);
    EXPECT_TRUE(service.failedApiBaseUrls().isEmpty());
    EXPECT_TRUE(service.activeApiBaseUrl().isEmpty());
    EXPECT_TRUE(panel->requests("/api/v1/guest/comm/config").empty());
}

TEST_F(QuorvelServiceTest, LoginKeepsTheBearerInTheCredentialStoreOnly)
{
    panel->setMirror(1, panel->node("a").toUtf8());
    quorvel::common::MemoryCredentialStore credentials;
    auto c = config();
    c.credentials = &credentials;
    QuorvelAuthService service(c);
    std::vector<std::optional<QuorvelSession>> heard;
    service.sessionNotifier.addListener([&](const auto &value) { heard.push_back(value); });

    EXPECT_EQ(errorOf([&]() -> QCoro::Task<Json> {
                  co_await service.login("demo@example.com", "wrong");
                  co_return Json();
              }()),
              "邮箱或密码错误");
    EXPECT_TRUE(heard.empty());

    const QuorvelSession session = waitForTask(service.login("demo@example.com", "demo-password"));
    EXPECT_EQ(session.authorization, "Bearer demo-auth-token");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], session);
    EXPECT_EQ(credentials.entries.value("quorvel_xboard_token"), "Bearer demo-auth-token");
    EXPECT_EQ(stored("quorvel_xboard_email"), "demo@example.com");
    QFile file(store->path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("demo-auth-token"));

    const auto logins = panel->requests("/api/v1/passport/auth/login");
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[1]["body"], R"({"email":"demo@example.com","password":"demo-password"})");
    EXPECT_FALSE(logins[1]["headers"].contains("authorization"));

    waitForTask(service.logout());
    EXPECT_FALSE(credentials.entries.contains("quorvel_xboard_token"));
    EXPECT_EQ(service.sessionNotifier.value(), std::nullopt);
}

TEST_F(QuorvelServiceTest, RegistrationTokenForms)
{
    panel->setMirror(1, panel->node("a").toUtf8());
    quorvel::common::MemoryCredentialStore credentials;
    auto c = config();
    c.credentials = &credentials;
    QuorvelAuthService service(c);
    struct Case
    {
        QString email;
        QString want; // authorization, or the error text
    } cases[] = {{"demo@example.com", "Bearer demo-auth-token"},
                 {"token-only@example.com", "Bearer abc"},
                 {"lower@example.com", "Bearer bearer xyz"},
                 {"none@example.com", "操作成功"}};
    for (const auto &c : cases) {
        try {
            const auto session = waitForTask(service.registerAccount(c.email, QString("  "), std::nullopt, "pw"));
            EXPECT_EQ(session.authorization, c.want) << c.email.toStdString();
        } catch (const QuorvelServiceError &e) {
            EXPECT_EQ(e.message(), c.want) << c.email.toStdString();
        }
    }
    const auto sent = panel->requests("/api/v1/passport/auth/register");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0]["body"], R"({"email":"demo@example.com","password":"pw"})");
    (void)waitForTask(service.registerAccount("demo@example.com", QString(" 123 "), QString(" inv "), "pw"));
    EXPECT_EQ(panel->requests("/api/v1/passport/auth/register").back()["body"],
              R"({"email":"demo@example.com","password":"pw","email_code":"123","invite_code":"inv"})");
}

TEST_F(QuorvelServiceTest, RestoreMovesClearTextTokenAndResolvesOnce)
{
    panel->setMirror(1, panel->node("a").toUtf8());
    store->set("quorvel_xboard_token", "Bearer old-token");
    store->set("quorvel_xboard_email", "demo@example.com");
    quorvel::common::MemoryCredentialStore credentials;
    auto c = config();
    c.credentials = &credentials;
    QuorvelAuthService service(c);
    const auto session = waitForTask(service.restoreSession());
    ASSERT_TRUE(session);
    EXPECT_EQ(session->authorization, "Bearer old-token");
    EXPECT_FALSE(store->get("quorvel_xboard_token").has_value());
    EXPECT_EQ(credentials.entries.value("quorvel_xboard_token"), "Bearer old-token");
    EXPECT_EQ(panel->requests("/mirror1/ovcache.txt").size(), 1u);
    (void)waitForTask(service.restoreSession());
    EXPECT_EQ(panel->requests("/mirror1/ovcache.txt").size(), 1u);
    // An empty stored e-mail restores nothing.
    store->set("quorvel_xboard_email", "");
    EXPECT_EQ(waitForTask(service.restoreSession()), std::nullopt);
    EXPECT_EQ(service.sessionNotifier.value(), std::nullopt);
}

TEST_F(QuorvelServiceTest, WithoutCredentialStoreNothingIsKeptInTheClear)
{
    panel->setMirror(1, panel->node("a").toUtf8());
    store->set("quorvel_xboard_token", "Bearer old-token");
    store->set("quorvel_xboard_email", "demo@example.com");
    quorvel::common::MemoryCredentialStore credentials;
    credentials.failWrites = true;
    auto c = config();
    c.credentials = &credentials;
    QuorvelAuthService service(c);
    QStringList told;
    QObject::connect(&service, &QuorvelAuthService::sessionNotPersisted, [&](const QString &m) { told.append(m); });
    ASSERT_TRUE(waitForTask(service.restoreSession()));
    EXPECT_FALSE(store->get("quorvel_xboard_token").has_value());
    (void)waitForTask(service.login("demo@example.com", "demo-password"));
    EXPECT_EQ(told.size(), 2);
    EXPECT_TRUE(credentials.entries.isEmpty());
    QFile file(store->path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("token"));
}

TEST_F(QuorvelServiceTest, GuestConfigReadsLooseFields)
{
    panel->setMirror(1, panel->node("a").toUtf8());
    QuorvelAuthService service(config());
    const QuorvelGuestConfig guest = waitForTask(service.getGuestConfig());
    EXPECT_FALSE(guest.emailVerify);
    EXPECT_FALSE(guest.inviteForce); // sent as the text "0"
    EXPECT_TRUE(guest.emailSuffixes.isEmpty());
    EXPECT_EQ(guest.appName, std::nullopt);
    EXPECT_EQ(guest.appDescription, QString("demo"));
    EXPECT_EQ(guest.termsUrl, std::nullopt);
}

TEST(QuorvelProfileUrls, VariantsAndQueries)
{
    QuorvelServiceConfig c;
    QuorvelAuthService service(c);
    EXPECT_EQ(QuorvelAuthService::_readSubscribeToken("https://x.example.com/s?token=a%2Fb%2B1"), QString("a/b+1"));
    EXPECT_EQ(QuorvelAuthService::_readSubscribeToken("https://x.example.com/s?token="), QString(""));
    EXPECT_EQ(QuorvelAuthService::_readSubscribeToken("https://x.example.com/s"), std::nullopt);
    EXPECT_EQ(QuorvelAuthService::_replaceQuery("https://h/p?a=1&flag=x&b=2", {{"flag", "clash"}, {"target", "clash"}}),
              "https://h/p?a=1&flag=clash&b=2&target=clash");
    EXPECT_EQ(QuorvelAuthService::_clashSubscribeUrls("https://h/s?token=t&flag=tolvane"),
              (QStringList{"https://h/s?token=t&flag=tolvane", "https://h/s?token=t&flag=clash",
                           "https://h/s?token=t&flag=clashmeta", "https://h/s?token=t&flag=tolvane&target=clash"}));
    struct Case
    {
        QByteArray text;
        bool clash;
    } cases[] = {{"  proxies:\n- a", true}, {"# c\nproxies: []", true}, {"port: 7890", true},
                 {"dns:\n  proxies: x", false}, {"c3M6Ly8=", false}, {"", false}};
    for (const auto &k : cases)
        EXPECT_EQ(QuorvelAuthService::_looksLikeClashYaml(k.text), k.clash) << k.text.toStdString();
}

TEST_F(QuorvelServiceTest, ProfileDownloadVariants)
{
    panel->setMirror(1, panel->node("a").toUtf8());
    QuorvelAuthService service(config());
    waitForTask(service._ensureApiConfig());
    struct Case
    {
        QString address;
        QString want; // "yaml" or the error text
        size_t requests;
    } cases[] = {
        // A provider address on another host is fetched from the active address, token encoded.
        {"https://elsewhere.invalid/api/v1/client/subscribe?token=tok%2Fen%2B1", "yaml", 1},
        {"https://elsewhere.invalid/api/v1/client/subscribe?token=b64first", "yaml", 2},
        {"https://elsewhere.invalid/api/v1/client/subscribe?token=b64only",
         "订阅返回的是通用节点列表，不是 Clash 配置。请检查 Xboard 是否支持 Clash 订阅格式。", 4},
        {"https://elsewhere.invalid/api/v1/client/subscribe?token=empty", "订阅内容为空", 4},
        // Two traffic headers: every attempt fails, with the text of a failed request.
        {"https://elsewhere.invalid/api/v1/client/subscribe?token=twoinfo", texts::tryLater, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        panel->clearLog();
        try {
            const auto profile = waitForTask(service.downloadProfile(c.address));
            EXPECT_EQ(c.want, "yaml");
            EXPECT_TRUE(profile.bytes.startsWith("# provider profile"));
            EXPECT_EQ(profile.subscriptionUserInfo,
                      QString("upload=1024; download=2048; total=107374182400; expire=1893456000"));
        } catch (const QuorvelServiceError &e) {
            EXPECT_EQ(e.message(), c.want);
        }
        const auto sent = panel->requests("/api/v1/client/subscribe", "a");
        EXPECT_EQ(sent.size(), c.requests);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent[0]["headers"]["user-agent"], "Quorvel/4.3.7");
        EXPECT_EQ(sent[0]["headers"]["profile-update-interval"], "24");
        if (c.want == "yaml" && c.requests == 1) {
            EXPECT_EQ(sent[0]["query"], "token=tok%2Fen%2B1&flag=tolvane");
        }
    }
}

TEST_F(QuorvelServiceTest, OtherProvidersProfileWhilePanelIsUnreachable)
{
    QuorvelAuthService service(config()); // no address can be resolved
    const auto profile = waitForTask(service.downloadProfile(panel->url("/other/sub?x=1")));
    EXPECT_TRUE(profile.bytes.contains("proxies:"));
    EXPECT_EQ(panel->requests("/other/sub").front()["query"], "x=1&flag=tolvane");
    EXPECT_TRUE(service.failedApiBaseUrls().isEmpty());
    // A refused third-party address: the text of the error kind, no address.
    try {
        (void)waitForTask(service.downloadProfile("http://127.0.0.1:1/sub?key=secret"));
        ADD_FAILURE();
    } catch (const QuorvelServiceError &e) {
        EXPECT_EQ(e.message(), texts::network);
    }
}

// Another provider's subscription with a `token` of its own is fetched on its own
// host: its token never reaches the panel.
TEST_F(QuorvelServiceTest, AnotherProvidersTokenAddressIsFetchedOnItsOwnHost)
{
    panel->setMirror(1, panel->node("a").toUtf8());
    LoopbackHttpServer other;
    other.route("/sub", {200, {{"Content-Type", "text/yaml"}},
                         "proxies:\n  - {name: o, type: ss, server: o.example.com, port: 1}\n", false});
    QuorvelAuthService service(config());
    waitForTask(service._ensureApiConfig());
    panel->clearLog();
    const auto profile = waitForTask(service.downloadProfile(other.url("/sub?token=theirs")));
    EXPECT_TRUE(profile.bytes.contains("o.example.com"));
    ASSERT_EQ(other.received.size(), 1);
    EXPECT_EQ(other.received[0].target, "/sub?token=theirs&flag=tolvane");
    EXPECT_TRUE(panel->requests("/api/v1/client/subscribe").empty());
}

// The panel's rewrite map moves the downloaded proxies to other hosts; the rest of
// the profile keeps its text and the traffic header its value.
TEST_F(QuorvelServiceTest, ProfileDownloadRewritesNodeHosts)
{
    panel->setMirror(1, QStringLiteral(R"({"urls":["%1"],"node_host_rewrite":{"OLD.example.com":"new.example.com:8443"}})")
                            .arg(panel->node("a"))
                            .toUtf8());
    QuorvelAuthService service(config());
    waitForTask(service._ensureApiConfig());
    const auto profile = waitForTask(service.downloadProfile("https://elsewhere.invalid/api/v1/client/subscribe?token=t1"));
    EXPECT_EQ(profile.bytes, "# provider profile\nproxies:\n  - {name: a, type: ss, server: new.example.com, port: 443}\n");
    EXPECT_EQ(profile.subscriptionUserInfo, QString("upload=1024; download=2048; total=107374182400; expire=1893456000"));
}

// The service against a hostile server on 127.0.0.1: replies built to hurt the
// client (deep nesting, endless or oversized bodies) end in an error text.
#include "panel_service_fixture.h"

#include "loopback_http_server.h"

namespace {

// `depth` arrays, one inside the other.
QByteArray nested(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

// A panel of our own on loopback: the mirror lists it, its health check passes.
struct HostilePanel
{
    LoopbackHttpServer server;
    HostilePanel()
    {
        server.route("/list", {200, {}, QStringLiteral(R"(["%1"])").arg(server.url({})).toUtf8(), false});
        server.route("/api/v1/guest/comm/config", {200, {}, R"({"status":"success","data":{}})", false});
    }
};

} // namespace

TEST_F(QuorvelServiceTest, DeeplyNestedRepliesGiveAnErrorText)
{
    struct Case
    {
        const char *name;
        QByteArray body;
        QString expected;
    };
    const Case cases[] = {
        {"shallow nesting inside a good reply", R"({"data":{"token":"t1","extra":)" + nested(100) + "}}", "<no error>"},
        {"1,000 levels", nested(1000), texts::emptyReply},
        {"100,000 levels", nested(100'000), texts::emptyReply},
        {"100,000 levels inside a good reply", R"({"data":{"token":"t1","extra":)" + nested(100'000) + "}}",
         texts::emptyReply},
    };
    for (const auto &c : cases) {
        HostilePanel hostile;
        hostile.server.route("/api/v1/passport/auth/login", {200, {}, c.body, false});
        QuorvelServiceConfig conf = config();
        conf.mirrorUrls = {hostile.server.url("/list")};
        QuorvelAuthService service(conf);
        EXPECT_EQ(failureOf(service.login("demo@example.com", "pw")), c.expected) << c.name;
        settle(service);
    }
}

TEST_F(QuorvelServiceTest, DeeplyNestedAddressListsGiveAnErrorText)
{
    for (const int depth : {1000, 100'000}) {
        LoopbackHttpServer mirror;
        mirror.route("/list", {200, {}, nested(depth), false});
        QuorvelServiceConfig conf = config();
        conf.mirrorUrls = {mirror.url("/list")};
        QuorvelAuthService service(conf);
        HttpRequestSpec spec;
        spec.target = QStringLiteral("/api/v1/guest/comm/config");
        EXPECT_EQ(errorOf(service._call(spec)), texts::noRoute) << depth;
        // The list itself reads as no address at all.
        EXPECT_TRUE(QuorvelAuthService::_readApiBaseUrls(service._decodeRemoteApiConfig(QString::fromLatin1(nested(depth))))
                        .isEmpty())
            << depth;
    }
}

// Every reply has a size cap and the whole exchange a time limit; the limits
// here are small ones set by the test.
TEST_F(QuorvelServiceTest, OversizedAndEndlessRepliesGiveAnErrorText)
{
    using namespace std::chrono_literals;
    using Reply = LoopbackHttpServer::Reply;
    const QString good = QStringLiteral("<no error>");
    struct Case
    {
        const char *name;
        Reply reply;
        QString expected;
    };
    const Case cases[] = {
        {"reply within the cap", {200, {}, R"({"data":{"token":"t1"}})"}, good},
        {"announced reply over the cap", {200, {}, R"({"data":{"token":")" + QByteArray(4096, 'x') + "\"}}"},
         texts::tooLarge},
        {"endless reply of large chunks", {200, {}, QByteArray(300, ' '), false, 5ms}, texts::tooLarge},
        {"endless trickle of single bytes", {200, {}, " ", false, 20ms}, texts::timeout},
    };
    for (const auto &c : cases) {
        HostilePanel hostile;
        hostile.server.route("/api/v1/passport/auth/login", c.reply);
        QuorvelServiceConfig conf = config();
        conf.mirrorUrls = {hostile.server.url("/list")};
        conf.maxReplyBytes = 1024;
        conf.totalTimeout = 2s;
        QuorvelAuthService service(conf);
        EXPECT_EQ(failureOf(service.login("demo@example.com", "pw")), c.expected) << c.name;
        settle(service);
        EXPECT_LT(hostile.server.chunksSent, 1000) << c.name;
    }
}

TEST_F(QuorvelServiceTest, OversizedAddressListsAndProfilesAreRefused)
{
    LoopbackHttpServer server;
    server.route("/list", {200, {}, QStringLiteral(R"(["%1"])").arg(server.url({})).toUtf8() + QByteArray(2048, ' ')});
    server.route("/profile.yaml", {200, {}, "proxies: []\n" + QByteArray(4096, '#') + "\n"});
    QuorvelServiceConfig conf = config();
    conf.mirrorUrls = {server.url("/list")};
    conf.maxListBytes = 1024;
    conf.maxProfileBytes = 1024;
    QuorvelAuthService service(conf);
    HttpRequestSpec spec;
    spec.target = QStringLiteral("/api/v1/guest/comm/config");
    EXPECT_EQ(errorOf(service._call(spec)), texts::noRoute);
    EXPECT_EQ(failureOf(service.downloadProfile(server.url("/profile.yaml"))), texts::tooLarge);
}

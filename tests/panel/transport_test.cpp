// The service's HTTP transport against the fake panel and a second loopback
// server: where redirects may take the session's bearer, and what a time-out prints.
#include "panel_service_fixture.h"

#include "loopback_http_server.h"
#include "silent_port.h"

#include <QElapsedTimer>

using namespace std::chrono_literals;

namespace {

/// Collects the Qt messages printed while it lives.
class MessageRecorder
{
public:
    MessageRecorder()
    {
        s_messages.clear();
        m_previous = qInstallMessageHandler(&MessageRecorder::record);
    }
    ~MessageRecorder() { qInstallMessageHandler(m_previous); }
    [[nodiscard]] static const QStringList &messages() { return s_messages; }

private:
    static void record(QtMsgType, const QMessageLogContext &, const QString &message) { s_messages.append(message); }
    static inline QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
};

/// The failure of one request of `client`, and how long it took to come.
struct Failure
{
    std::optional<HttpClientError::Kind> kind; // none: the request did not fail
    qint64 elapsedMs = 0;
};

Failure failureOfSend(QuorvelHttpClient &client, HttpRequestSpec spec)
{
    Failure out;
    QElapsedTimer clock;
    clock.start();
    try {
        (void)waitForTask(client.send(std::move(spec)));
    } catch (const HttpClientError &error) {
        out.kind = error.kind;
    }
    out.elapsedMs = clock.elapsed();
    return out;
}

HttpRequestSpec userCall(const QByteArray &method, const QString &path)
{
    HttpRequestSpec spec;
    spec.method = method;
    spec.target = path;
    spec.headers.append(qMakePair(QByteArray("Authorization"), QByteArray("Bearer demo-auth-token")));
    if (method == "POST")
        spec.jsonBody = Json::parse(R"({"transfer_amount":1})");
    return spec;
}

} // namespace

// A redirect on the panel's own origin keeps the bearer; one to another origin (here
// another loopback port) is followed without it.
TEST_F(QuorvelServiceTest, RedirectsCarryTheBearerOnlyWithinTheOrigin)
{
    panel->setMirror(1, panel->node("a").toUtf8());
    LoopbackHttpServer elsewhere;
    elsewhere.route("/moved", {200, {{"Content-Type", "application/json"}}, R"({"status":"success","data":true})", false});
    struct Case
    {
        const char *name;
        QByteArray method;
        QString path;
        int status;
        bool toElsewhere;
        QByteArray methodThere;
    } cases[] = {
        {"302 elsewhere", "GET", "/api/v1/user/info", 302, true, "GET"},
        {"301 elsewhere", "GET", "/api/v1/user/info", 301, true, "GET"},
        {"303 after a POST, elsewhere", "POST", "/api/v1/user/transfer", 303, true, "GET"},
        {"307 after a POST, elsewhere", "POST", "/api/v1/user/transfer", 307, true, "POST"},
        {"308 elsewhere", "GET", "/api/v1/user/info", 308, true, "GET"},
        {"302 within the panel", "GET", "/api/v1/user/info", 302, false, "GET"},
        {"307 after a POST within the panel", "POST", "/api/v1/user/transfer", 307, false, "POST"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QuorvelAuthService service(config());
        panel->clearLog();
        elsewhere.received.clear();
        const QString to = c.toElsewhere ? elsewhere.url("/moved") : panel->node("b") + c.path;
        panel->setFaults(QStringLiteral("a:%1=redirect%2:%3").arg(c.path).arg(c.status).arg(to));
        EXPECT_EQ(failureOf(service._call(userCall(c.method, c.path))), "<no error>");
        if (c.toElsewhere) {
            ASSERT_EQ(elsewhere.received.size(), 1);
            EXPECT_EQ(elsewhere.received[0].method, c.methodThere);
            EXPECT_FALSE(elsewhere.received[0].headers.contains("authorization"));
        } else {
            const auto there = panel->requests(c.path.toStdString(), "b");
            ASSERT_EQ(there.size(), 1u);
            EXPECT_EQ(there[0]["method"], c.methodThere.toStdString());
            EXPECT_EQ(there[0]["headers"]["authorization"], "Bearer demo-auth-token");
            EXPECT_TRUE(elsewhere.received.isEmpty());
        }
    }
}

// A time-out (of the call and of the health check that follows it) ends its reply
// without Qt's "device not open" warning.
TEST_F(QuorvelServiceTest, ATimeOutPrintsNoWarning)
{
    panel->setMirror(1, panel->node("a").toUtf8());
    QuorvelServiceConfig c = config();
    c.receiveTimeout = 1000ms;
    c.healthReceiveTimeout = 1000ms;
    QuorvelAuthService service(c);
    waitForTask(service._ensureApiConfig());
    panel->setFaults(QStringLiteral("a:/api/v1/guest/comm/config=slow:4000"));
    QStringList messages;
    {
        const MessageRecorder recorder;
        EXPECT_NE(failureOf(service.getGuestConfig()), "<no error>"); // it timed out
        messages = MessageRecorder::messages();
    }
    for (const QString &message : messages)
        EXPECT_FALSE(message.contains(QLatin1String("device not open"))) << message.toStdString();
}

// The connection is bounded by the connect time-out alone and the wait for the
// answer by the receive time-out alone, with or without a request body; each
// time-out names its phase. The unreachable address is a loopback port that never
// takes the connection; the reached one takes it and never answers.
TEST_F(QuorvelServiceTest, EachPhaseEndsAtItsOwnTimeOut)
{
    using Kind = HttpClientError::Kind;
    quorvel::platform::testing::SilentPort silent;
    ASSERT_TRUE(silent.isSilent());
    LoopbackHttpServer stalling;
    stalling.route("/x", {200, {}, {}, true});
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1/x").arg(silent.port());
    struct Case
    {
        const char *name;
        bool reachable;
        QByteArray method;
        bool withBody;
        std::chrono::milliseconds receive;
        Kind expected;
    };
    // Against the silent port the receive time-out is far above the connect
    // time-out: the failure must come long before it. Against the stalling server
    // it is above the connect time-out, which must not end the wait for the answer.
    const Case cases[] = {
        {"GET, never connected", false, "GET", false, 20s, Kind::connectTimeout},
        {"POST with a body, never connected", false, "POST", true, 20s, Kind::connectTimeout},
        {"GET, connected, no answer", true, "GET", false, 1500ms, Kind::receiveTimeout},
        {"POST with a body, connected, no answer", true, "POST", true, 1500ms, Kind::receiveTimeout},
        {"POST without a body, connected, no answer", true, "POST", false, 1500ms, Kind::receiveTimeout},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        stalling.received.clear();
        QuorvelHttpClient client({}, 300ms, c.receive, kMaxPanelReplyBytes, 60s);
        HttpRequestSpec spec;
        spec.method = c.method;
        spec.target = c.reachable ? stalling.url("/x") : unreachable;
        if (c.withBody)
            spec.jsonBody = Json::parse(R"({"a":1})");
        const Failure failure = failureOfSend(client, spec);
        ASSERT_TRUE(failure.kind) << "the request did not fail";
        EXPECT_EQ(*failure.kind, c.expected);
        if (!c.reachable) {
            EXPECT_LT(failure.elapsedMs, c.receive.count() / 2) << "the connect phase waited for the receive time-out";
            continue;
        }
        // A request without content says so only where the method carries content.
        ASSERT_EQ(stalling.received.size(), 1);
        const QByteArray length = stalling.received[0].headers.value("content-length");
        EXPECT_EQ(length, c.withBody ? QByteArray("7") : c.method == "GET" ? QByteArray() : QByteArray("0"));
    }
}

// A panel address whose connection is never taken is given up at the health
// check's connect time-out, not at its receive time-out, and the next one is used.
TEST_F(QuorvelServiceTest, TheHealthCheckGivesUpAnUnreachableAddressAtItsConnectTimeOut)
{
    quorvel::platform::testing::SilentPort silent;
    ASSERT_TRUE(silent.isSilent());
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1/n-silent").arg(silent.port());
    panel->setMirror(1, QStringLiteral("%1 | %2").arg(unreachable, panel->node("a")).toUtf8());
    QuorvelServiceConfig c = config();
    c.healthConnectTimeout = 300ms;
    c.healthReceiveTimeout = 20s;
    QuorvelAuthService service(c);
    QElapsedTimer clock;
    clock.start();
    waitForTask(service._ensureApiConfig());
    EXPECT_LT(clock.elapsed(), 10'000) << "the health check waited for its receive time-out";
    EXPECT_EQ(service.activeApiBaseUrl(), panel->node("a"));
}

// The service's HTTP transport against the fake panel and a second loopback
// server: where redirects may take the session's bearer, and what a time-out prints.
#include "panel_service_fixture.h"

#include "loopback_http_server.h"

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

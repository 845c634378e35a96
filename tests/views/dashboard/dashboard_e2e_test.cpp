// The power button end to end on the stand-in core: the real pipe, core service and
// controller, the real setup action and its 1 s run-time tick on the harness's
// hand-driven clock. A press starts proxying (the mixed port opens), the status goes
// from "连接中" to "已连接" once the public-IP check answers, the connection timer and
// the speed pills move while traffic goes through the port, and a second press stops it.
// On the way, the core link reads the core's memory and asks it to collect garbage.
#include "views/dashboard/connection_timer.h"
#include "views/dashboard/dashboard_state.h"

#include "standin_core.h"

#include "actions/core_action.h"
#include "providers/qml/facade.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QThread>

namespace quorvel::actions::testing {
namespace {

namespace pv = quorvel::providers;
namespace db = quorvel::dashboard;

/// A web server on 127.0.0.1 that answers every request with 64 KiB.
class BulkServer
{
public:
    BulkServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    const QByteArray body(64 * 1024, 'x');
                    socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
};

struct PowerButtonOnTheCore : ::testing::Test {
    quint16 mixedPort = freeLoopbackPort();
    BulkServer web;
    std::unique_ptr<ActionHarness> h = std::make_unique<ActionHarness>();
    std::unique_ptr<StandinCore> standin;

    void SetUp() override
    {
        qunsetenv("QUORVEL_STANDIN_FAULTS");
        standin = std::make_unique<StandinCore>(*h, QStringLiteral(QUORVEL_STANDIN_PATH), QStringLiteral("dashboard_e2e"));

        models::Config config;
        config.patchClashConfig.mixedPort = mixedPort;
        config.appSettingProps.testUrl = QStringLiteral("http://127.0.0.1:%1/generate_204").arg(web.port());
        auto overrides = pv::buildConfigOverrides(config);
        standin->addOverrides(overrides);
        h->makeActions(std::move(overrides));
        standin->attach();
        // As the application's state manager does: a public-IP check on every change of its inputs.
        using CheckIp = models::VM3<bool, qint64, bool>;
        h->keep.push_back(h->c->listen<CheckIp>(
            pv::checkIpProvider,
            [this](const std::optional<CheckIp> &previous, const CheckIp &next) {
                if ((!previous || *previous != next) && next.a)
                    h->c->notifier(pv::networkDetectionProvider)->startCheck();
            },
            true));
        pv::qml::installContainer(h->c.get());
        const qint64 now = h->nowMs;
        db::DashboardState::setSubscriptionSource([now] {
            panel::QuorvelSubscription s;
            s.totalBytes = 100LL << 30;
            s.expiresAt = QDateTime::fromMSecsSinceEpoch(now + 7LL * 24 * 3600 * 1000);
            return std::optional(s);
        });
        h->turn();
    }

    void TearDown() override
    {
        db::DashboardState::setSubscriptionSource({});
        db::ConnectionDurationController::resetShared();
        pv::qml::resetFacade();
        // Closing the core lets fake time pass, so the check the stop asks for can
        // start while it closes. A check still waiting on its answer would wait for
        // good and its frame be reported as leaked: answer every check once the core
        // is closed and let them finish.
        if (standin)
            standin->close();
        if (h) {
            ipAnswers = true;
            for (int i = 0; i < 10; ++i) {
                answerChecks();
                h->turn();
                QCoreApplication::processEvents();
            }
        }
        h.reset();
        standin.reset();
    }

    /// Once on, every public-IP check finds 127.0.0.1 in Japan, as a lookup service would.
    bool ipAnswers = false;
    std::size_t answered = 0;
    void answerChecks()
    {
        for (; ipAnswers && answered < h->ip->calls.size(); ++answered)
            h->ip->answer(answered, models::IpInfo{QStringLiteral("127.0.0.1"), QStringLiteral("JP")});
    }

    template <typename Condition>
    bool until(Condition condition, int stepMs = 100)
    {
        return h->until(condition, stepMs, [this] { answerChecks(); });
    }

    /// One plain HTTP request through the mixed port.
    qint64 proxiedRequest()
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, mixedPort);
        if (!socket.waitForConnected(2000))
            return -1;
        socket.write(QStringLiteral("GET http://127.0.0.1:%1/bulk HTTP/1.1\r\nHost: 127.0.0.1:%1\r\n\r\n")
                         .arg(web.port())
                         .toLatin1());
        // The web server answers on this thread: let its events run while waiting.
        qint64 got = 0;
        QElapsedTimer waited;
        waited.start();
        // The reply is the headers and 64 KiB: read past the body's size, not up to it.
        while (got <= 64 * 1024 && waited.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            socket.waitForReadyRead(5);
            got += socket.readAll().size();
        }
        return got;
    }
};

TEST_F(PowerButtonOnTheCore, PressStartsThenStopsAndTheTimerAndSpeedMove)
{
    h->drive(h->action(coreActionProvider)->connectCore(), Clock::moves, 600'000);
    ASSERT_EQ(h->c->read(pv::coreStatusProvider), models::CoreStatus::connected);
    // The memory card's core figure and its press, over the real link.
    const std::shared_ptr<CoreApi> link = h->c->read(coreControllerProvider);
    EXPECT_GT(h->drive(link->getMemory(), Clock::moves, 600'000), 0) << "the core tells its own memory";
    h->drive(link->requestGc(), Clock::moves, 600'000);
    h->drive(h->action(coreActionProvider)->initCore(), Clock::moves, 600'000);
    h->c->notifier(pv::initProvider)->setState(true);
    ASSERT_TRUE(h->addPlainProfile());

    db::DashboardState dash;
    EXPECT_EQ(dash.status(), db::ConnectionStatus::disconnected);
    EXPECT_FALSE(loopbackPortOpen(mixedPort));

    // The press: busy at once, then started, still "connecting" while the check runs.
    auto pressing = dash.toggleConnectionTask();
    EXPECT_TRUE(dash.busy());
    EXPECT_NE(dash.status(), db::ConnectionStatus::connected);
    h->drive(std::move(pressing), Clock::moves, 600'000);
    EXPECT_FALSE(dash.busy());
    // The core opens its listeners after it has answered the start; under load a moment later.
    EXPECT_TRUE(until([&] { return loopbackPortOpen(mixedPort); })) << "the core's listeners are on";
    ASSERT_TRUE(until([&] { return !h->ip->calls.empty(); })) << "a public-IP check is asked for";
    EXPECT_EQ(dash.status(), db::ConnectionStatus::connecting);
    ipAnswers = true;
    ASSERT_TRUE(until([&] { return dash.status() == db::ConnectionStatus::connected; }));
    EXPECT_EQ(dash.statusText().toStdString(), "已连接");
    EXPECT_TRUE(dash.location().endsWith(QStringLiteral(" Japan")));

    // The timer counts on the clock; the pills show what goes through the port.
    ASSERT_TRUE(until([&] { return dash.timerText() >= QStringLiteral("00:00:03"); }))
        << dash.timerText().toStdString() << " status " << int(dash.status()) << " plan " << int(dash.plan());
    bool moved = false;
    for (int i = 0; i < 40 && !moved; ++i) {
        EXPECT_GT(proxiedRequest(), 64 * 1024) << "the reply came through the mixed port";
        answerChecks();
        h->pass(1000);
        QThread::msleep(50);
        moved = dash.downloadText() != QStringLiteral("0B/s") || dash.uploadText() != QStringLiteral("0B/s");
    }
    EXPECT_TRUE(moved) << "the speed pills stayed at 0B/s";

    // A second press stops without any busy time.
    auto stopping = dash.toggleConnectionTask();
    EXPECT_FALSE(dash.busy());
    h->drive(std::move(stopping), Clock::moves, 600'000);
    EXPECT_EQ(dash.status(), db::ConnectionStatus::disconnected);
    h->turn();
    EXPECT_EQ(dash.timerText().toStdString(), "00:00:00");
    EXPECT_TRUE(until([&] { return !loopbackPortOpen(mixedPort); })) << "the listeners are off";
    EXPECT_TRUE(h->ui->notifiers.isEmpty()) << h->ui->notifiers.join('|').toStdString();
}

} // namespace
} // namespace quorvel::actions::testing

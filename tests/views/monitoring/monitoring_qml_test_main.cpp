// Runs the monitoring pages' Qt Quick tests with a connections page state on a
// scripted core and a hand-driven clock, reachable as `connectionsState` and
// `clock` (advance(ms), setAnswering(bool)).
#include "qml_plugins.h"
#include "qml_test_setup.h"

#include "fake_timer_source.h"
#include "views/monitoring/connections_view_state.h"

#include <QtQuickTest>

#include <memory>

namespace mon = quorvel::monitoring;
using quorvel::models::TrackerInfo;

namespace {

TrackerInfo sample(const char *id, const char *host, QStringList chains)
{
    TrackerInfo info;
    info.id = QString::fromLatin1(id);
    info.metadata.network = QStringLiteral("tcp");
    info.metadata.host = QString::fromLatin1(host);
    info.metadata.destinationPort = QStringLiteral("443");
    info.metadata.process = QStringLiteral("curl");
    info.chains = std::move(chains);
    info.upload = 1536;
    return info;
}

class ScriptedConnectionsCore final : public mon::ConnectionsCore
{
public:
    QList<TrackerInfo> held{sample("a", "alpha.test", {"HK", "Auto"}), sample("b", "beta.test", {"JP"})};
    bool answering = true;

    QCoro::Task<std::optional<QList<TrackerInfo>>> getConnections() override
    {
        if (!answering) {
            co_return std::nullopt;
        }
        // The promise may move from what it is given: hand it a copy.
            std::optional<QList<TrackerInfo>> answer{held};
            co_return answer;
    }
    QCoro::Task<> closeConnection(QString id) override
    {
        QList<TrackerInfo> kept;
        for (const auto &t : std::as_const(held)) {
            if (t.id != id) {
                kept.append(t);
            }
        }
        held = kept;
        co_return;
    }
    QCoro::Task<> closeConnections() override
    {
        held.clear();
        co_return;
    }
};

} // namespace

class MonitoringClock : public QObject
{
    Q_OBJECT
public:
    MonitoringClock(quorvel::testing::FakeTimerSource &timers, ScriptedConnectionsCore &core)
        : m_timers(timers), m_core(core)
    {
    }
    Q_INVOKABLE void advance(int ms) { m_timers.advance(std::chrono::milliseconds(ms)); }
    Q_INVOKABLE void setAnswering(bool on) { m_core.answering = on; }

private:
    quorvel::testing::FakeTimerSource &m_timers;
    ScriptedConnectionsCore &m_core;
};

class MonitoringQmlSetup : public quorvel::testing::QmlTestSetup
{
    Q_OBJECT
protected:
    void prepare() override
    {
        m_state = std::make_unique<mon::ConnectionsViewState>(m_core, m_timers);
        m_clock = std::make_unique<MonitoringClock>(m_timers, *m_core);
        exposeToQml(QStringLiteral("connectionsState"), m_state.get());
        exposeToQml(QStringLiteral("clock"), m_clock.get());
    }
    void tearDown() override
    {
        m_state.reset();
        m_clock.reset();
    }

private:
    std::shared_ptr<ScriptedConnectionsCore> m_core = std::make_shared<ScriptedConnectionsCore>();
    quorvel::testing::FakeTimerSource m_timers;
    std::unique_ptr<mon::ConnectionsViewState> m_state;
    std::unique_ptr<MonitoringClock> m_clock;
};

QUICK_TEST_MAIN_WITH_SETUP(monitoring_qml_test, MonitoringQmlSetup)

#include "monitoring_qml_test_main.moc"

// Runs the monitoring pages' Qt Quick tests with a connections page state on a
// scripted core, requests and logs page states on a container of their own, and
// a hand-driven clock, reachable as `connectionsState`, `requestsState`,
// `logsState` and `clock` (advance(ms), setAnswering(bool), addLog(text, level),
// addRequest(id, chain)); and a network diagnostics state as `diagState` whose
// attempts answer at once and whose report goes to `clock.copied`.
#include "qml_plugins.h"
#include "qml_test_setup.h"

#include "fake_timer_source.h"
#include "provider_fakes.h"
#include "views/monitoring/diagnostics_view_state.h"
#include "providers/runtime_providers.h"
#include "views/monitoring/connections_view_state.h"
#include "views/monitoring/run_time_views_state.h"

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
    MonitoringClock(quorvel::testing::FakeTimerSource &timers, ScriptedConnectionsCore &core,
                    quorvel::state::Container &container)
        : m_timers(timers), m_core(core), m_container(container)
    {
    }
    Q_PROPERTY(QString copied MEMBER copied)
    QString copied;
    Q_INVOKABLE void advance(int ms) { m_timers.advance(std::chrono::milliseconds(ms)); }
    Q_INVOKABLE void setAnswering(bool on) { m_core.answering = on; }
    Q_INVOKABLE void addLog(const QString &text, int level)
    {
        m_container.notifier(quorvel::providers::logsProvider)
            ->add(quorvel::models::Log{quorvel::models::LogLevel(level), text, QStringLiteral("2026-03-04 05:06:07")});
    }
    Q_INVOKABLE void addRequest(const QString &id, const QString &chain)
    {
        TrackerInfo info = sample("r", "request.test", {chain});
        info.id = id;
        info.metadata.host = id + QStringLiteral(".test");
        m_container.notifier(quorvel::providers::requestsProvider)->addRequest(info);
    }

private:
    quorvel::testing::FakeTimerSource &m_timers;
    ScriptedConnectionsCore &m_core;
    quorvel::state::Container &m_container;
};

class MonitoringQmlSetup : public quorvel::testing::QmlTestSetup
{
    Q_OBJECT
protected:
    void prepare() override
    {
        m_state = std::make_unique<mon::ConnectionsViewState>(m_core, m_timers);
        m_container = std::make_unique<quorvel::state::Container>(std::vector<quorvel::state::Override>{
            quorvel::providers::logsProvider.overrideWithValue(quorvel::common::FixedList<quorvel::models::Log>(1000)),
            quorvel::providers::requestsProvider.overrideWithValue(
                quorvel::common::FixedList<TrackerInfo>(1000))});
        m_requests = std::make_unique<mon::RequestsViewState>(m_throttler);
        m_requests->attach(m_container.get());
        m_logs = std::make_unique<mon::LogsViewState>(m_throttler);
        m_logs->attach(m_container.get());
        m_clock = std::make_unique<MonitoringClock>(m_timers, *m_core, *m_container);
        exposeToQml(QStringLiteral("connectionsState"), m_state.get());
        exposeToQml(QStringLiteral("requestsState"), m_requests.get());
        exposeToQml(QStringLiteral("logsState"), m_logs.get());
        exposeToQml(QStringLiteral("clock"), m_clock.get());

        m_diagContainer = m_harness.make();
        m_diag = std::make_unique<mon::NetworkDiagnosticsViewState>();
        mon::DiagnosticsDeps deps;
        deps.timers = &m_timers;
        deps.attempt = [](mon::TcpingTarget target, int sequence) -> QCoro::Task<mon::TcpingAttempt> {
            co_return mon::TcpingAttempt::succeeded(sequence, target.host, 10 * sequence);
        };
        deps.copyText = [this](const QString &text) { m_clock->copied = text; };
        m_diag->attach(m_diagContainer.get(), deps);
        exposeToQml(QStringLiteral("diagState"), m_diag.get());
    }
    void tearDown() override
    {
        m_state.reset();
        m_requests.reset();
        m_logs.reset();
        m_clock.reset();
        m_container.reset();
        m_diag.reset();
        m_diagContainer.reset();
    }

private:
    std::shared_ptr<ScriptedConnectionsCore> m_core = std::make_shared<ScriptedConnectionsCore>();
    quorvel::testing::FakeTimerSource m_timers;
    quorvel::common::Throttler m_throttler{m_timers};
    std::unique_ptr<quorvel::state::Container> m_container;
    std::unique_ptr<mon::ConnectionsViewState> m_state;
    std::unique_ptr<mon::RequestsViewState> m_requests;
    std::unique_ptr<mon::LogsViewState> m_logs;
    std::unique_ptr<MonitoringClock> m_clock;
    quorvel::providers::testing::Harness m_harness;
    std::unique_ptr<quorvel::state::Container> m_diagContainer;
    std::unique_ptr<mon::NetworkDiagnosticsViewState> m_diag;
};

QUICK_TEST_MAIN_WITH_SETUP(monitoring_qml_test, MonitoringQmlSetup)

#include "monitoring_qml_test_main.moc"

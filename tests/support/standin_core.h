#pragma once
// A client's link to the stand-in core as a real process: the real pipe, core service
// and controller over the harness's temporary home (with placeholder geo-data), wired
// into the action harness as the application wires it: the core API and the core's
// queries go to the controller, and the core's events reach the state. The end-to-end
// tests on the stand-in share it, so the core is started and closed one way.
#include "action_harness.h"

#include "actions/core_api.h"
#include "actions/core_events.h"
#include "core/bridge/core_controller.h"
#include "core/bridge/core_event_manager.h"
#include "core/bridge/core_service.h"
#include "core/bridge/local_pipe_server.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <vector>
#include <unistd.h>

namespace quorvel::actions::testing {

/// A loopback port free at the time of asking.
inline quint16 freeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

/// Whether something accepts connections on the loopback port.
inline bool loopbackPortOpen(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(2000);
}

/// The core's queries the providers make, answered by the controller.
class ControllerQueries final : public providers::CoreQueries
{
public:
    explicit ControllerQueries(core::CoreController &controller) : m_controller(controller) {}
    QCoro::Task<models::Json> getConfig(qint64 profileId) override
    {
        auto reading = m_controller.getConfig(profileId);
        co_return co_await reading;
    }
    QCoro::Task<QList<models::ExternalProvider>> getExternalProviders() override
    {
        auto reading = m_controller.getExternalProviders();
        co_return co_await reading;
    }

private:
    core::CoreController &m_controller;
};

class StandinCore
{
public:
    /// `pipeTag` names the test in the pipe's name, which also carries the process id
    /// and a counter, so tests side by side never share a pipe.
    StandinCore(ActionHarness &harness, const QString &corePath, const QString &pipeTag,
                common::TimerSource &timers = common::QtTimerSource::instance())
        : m_harness(harness)
    {
        static std::atomic<int> counter{0};
        core::CoreServiceOptions options;
        options.pipeName = QStringLiteral("quorvel_%1_%2_%3").arg(pipeTag).arg(::getpid()).arg(counter++);
        options.corePath = corePath;
        options.defaultTimeout = std::chrono::milliseconds(2500);
        options.startWait = std::chrono::seconds(10);
        m_service = std::make_unique<core::CoreService>(m_server, m_events, options, timers);
        const QString assets = harness.home.path() + QStringLiteral("/assets");
        QDir().mkpath(assets);
        for (const QString &name : core::CoreController::geoDataFiles()) {
            QFile file(assets + QLatin1Char('/') + name);
            if (!file.open(QIODevice::WriteOnly) || file.write("placeholder") < 0)
                throw std::runtime_error("cannot write the placeholder geo-data");
        }
        m_controller = std::make_unique<core::CoreController>(
            *m_service,
            core::CoreControllerPaths{harness.paths->homeDirPath(), assets, harness.home.path() + "/temp"});
    }
    StandinCore(const StandinCore &) = delete;
    StandinCore &operator=(const StandinCore &) = delete;

    /// The overrides that route the core API and the core's queries to the controller.
    void addOverrides(std::vector<state::Override> &overrides)
    {
        overrides.push_back(providers::coreQueriesProvider.overrideWithValue(
            std::shared_ptr<providers::CoreQueries>(std::make_shared<ControllerQueries>(*m_controller))));
        overrides.push_back(coreControllerProvider.overrideWithValue(
            std::shared_ptr<CoreApi>(std::make_shared<ControllerCoreApi>(*m_controller))));
    }

    /// After the harness made its container: the core's events reach the state.
    void attach() { m_handler = std::make_unique<CoreEventHandler>(*m_harness.c, &m_events); }

    /// Stops listening to the core's events and closes the core if it runs, moving the
    /// harness's clock while it closes. A failure to close is the test's failure.
    void close()
    {
        m_handler.reset();
        if (m_harness.c)
            m_harness.debouncer->cancel(models::FunctionTag::applyProfile);
        if (m_service->isConnected() || m_service->hasProcess()) {
            try {
                auto ending = m_controller->destroy();
                m_harness.drive(std::move(ending), Clock::moves, 600'000);
            } catch (const std::exception &e) {
                ADD_FAILURE() << "closing the core: " << e.what();
            }
        }
    }

    [[nodiscard]] core::CoreController &controller() { return *m_controller; }
    [[nodiscard]] core::CoreService &service() { return *m_service; }
    [[nodiscard]] core::CoreEventManager &events() { return m_events; }

private:
    ActionHarness &m_harness;
    core::LocalPipeServer m_server;
    core::CoreEventManager m_events;
    std::unique_ptr<core::CoreService> m_service;
    std::unique_ptr<core::CoreController> m_controller;
    std::unique_ptr<CoreEventHandler> m_handler;
};

} // namespace quorvel::actions::testing

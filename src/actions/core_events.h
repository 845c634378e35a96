// The core manager's work without its widget: it receives every event the
// core pushes (log lines, delays, new connections, loaded providers, crashes)
// and turns them into state and toasts, and it forwards three provider
// changes to the core: the current profile, the update parameters and the
// log setting. It acts while it lives.
#pragma once

#include "actions/uiservices.h"

#include "core/bridge/core_event_manager.h"
#include "providers/state/container.h"

#include <QPointer>

#include <optional>
#include <vector>

namespace quorvel::actions {

class CoreEventHandler final : public core::CoreEventListener
{
public:
    /// Registers with `events` (when given) and starts listening to the providers.
    CoreEventHandler(state::Container &container, core::CoreEventManager *events);
    ~CoreEventHandler() override;
    CoreEventHandler(const CoreEventHandler &) = delete;
    CoreEventHandler &operator=(const CoreEventHandler &) = delete;

    void onLog(const core::Log &log) override;
    void onDelay(const core::Delay &delay) override;
    void onRequest(const core::TrackerInfo &info) override;
    void onLoaded(const QString &name) override;
    void onCrash(const QString &message) override;

private:
    QCoro::Task<> loaded(QString name);
    QCoro::Task<> crashed(QString message);

    state::Container &m_c;
    QPointer<core::CoreEventManager> m_events;
    std::vector<state::Subscription> m_subscriptions;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace quorvel::actions

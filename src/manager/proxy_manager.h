// Switches the system proxy on and off as the proxy state changes: one update
// at a time, in the order of the changes, so a quick on-off never overlaps or
// lands in the wrong order.
#pragma once

#include "models/view_state.h"
#include "platform/system_proxy.h"
#include "providers/state/container.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>

namespace quorvel::manager {

class ProxyManager : public QObject
{
    Q_OBJECT
public:
    /// `notify` shows a toast (the global state's showNotifier).
    ProxyManager(state::Container &container, platform::Proxy &proxy, std::function<void(const QString &)> notify,
                 QObject *parent = nullptr);

    /// Queues the update for this state after those already queued.
    void scheduleUpdateProxy(const models::ProxyState &state);
    [[nodiscard]] bool idle() const { return !m_running && m_pending.empty(); }

    static constexpr const char *kStartFailedText = "系统代理设置失败，请在系统网络设置中检查代理权限";

private:
    QCoro::Task<> runChain();
    QCoro::Task<> updateProxy(models::ProxyState state);

    platform::Proxy &m_proxy;
    std::function<void(const QString &)> m_notify;
    std::deque<models::ProxyState> m_pending;
    bool m_running = false;
    state::Subscription m_subscription;
};

} // namespace quorvel::manager

#include "manager/proxy_manager.h"

#include "common/common_print.h"
#include "providers/derived_state.h"

namespace quorvel::manager {

ProxyManager::ProxyManager(state::Container &container, platform::Proxy &proxy,
                           std::function<void(const QString &)> notify, QObject *parent)
    : QObject(parent)
    , m_proxy(proxy)
    , m_notify(std::move(notify))
{
    m_subscription = container.listen<models::ProxyState>(
        providers::proxyStateProvider,
        [this](const std::optional<models::ProxyState> &previous, const models::ProxyState &next) {
            if (!previous || *previous != next)
                scheduleUpdateProxy(next);
        },
        /*fireImmediately=*/true);
}

void ProxyManager::scheduleUpdateProxy(const models::ProxyState &state)
{
    m_pending.push_back(state);
    if (!m_running)
        std::ignore = runChain();
}

QCoro::Task<> ProxyManager::runChain()
{
    QPointer<ProxyManager> self(this);
    m_running = true;
    while (self && !m_pending.empty()) {
        auto state = std::move(m_pending.front());
        m_pending.pop_front();
        try {
            auto update = updateProxy(std::move(state));
            co_await update;
        } catch (const std::exception &e) {
            common::commonPrint().log(QStringLiteral("update system proxy failed: ") + QString::fromUtf8(e.what()),
                                      models::LogLevel::warning);
        }
    }
    if (self)
        m_running = false;
}

QCoro::Task<> ProxyManager::updateProxy(models::ProxyState state)
{
    QPointer<ProxyManager> self(this);
    const bool start = state.isStart && state.systemProxy;
    std::optional<bool> answer;
    if (start) {
        auto call = m_proxy.startProxy(static_cast<int>(state.port), state.bassDomain);
        answer = co_await call;
    } else {
        auto call = m_proxy.stopProxy();
        answer = co_await call;
    }
    if (answer.value_or(true))
        co_return;
    common::commonPrint().log(QStringLiteral("update system proxy failed"), models::LogLevel::warning);
    if (self && start && self->m_notify)
        self->m_notify(QString::fromUtf8(kStartFailedText));
}

} // namespace quorvel::manager

#include "moc_proxy_manager.cpp"

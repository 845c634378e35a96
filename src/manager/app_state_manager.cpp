#include "manager/app_state_manager.h"

#include "common/common_print.h"
#include "providers/derived_state.h"
#include "providers/settings_providers.h"

#include <QPointer>

namespace quorvel::manager {

namespace {

QString lifecycleName(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return QStringLiteral("resumed");
    case Qt::ApplicationInactive:
        return QStringLiteral("inactive");
    case Qt::ApplicationHidden:
        return QStringLiteral("hidden");
    case Qt::ApplicationSuspended:
        return QStringLiteral("paused");
    }
    return QStringLiteral("unknown");
}

} // namespace

AppStateManager::AppStateManager(state::Container &container, common::Debouncer &debouncer, ManagerActions &actions,
                                 Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_container(container)
    , m_debouncer(debouncer)
    , m_actions(actions)
    , m_hooks(std::move(hooks))
{
    using CheckIp = models::VM3<bool, qint64, bool>;
    m_subscriptions.push_back(container.listen<CheckIp>(
        providers::checkIpProvider,
        [this](const std::optional<CheckIp> &previous, const CheckIp &next) {
            if ((!previous || *previous != next) && next.a)
                m_actions.startIpCheck();
        },
        /*fireImmediately=*/true));

    m_subscriptions.push_back(container.listen<models::Config>(
        providers::configProvider, [this](const std::optional<models::Config> &previous, const models::Config &next) {
            if (!previous || *previous != next)
                m_actions.savePreferencesDebounce();
        }));

    using NeedUpdate = models::VM3<bool, qint64, models::ProxiesSortType>;
    m_subscriptions.push_back(container.listen<NeedUpdate>(
        providers::needUpdateGroupsProvider, [this](const std::optional<NeedUpdate> &, const NeedUpdate &) {
            m_actions.updateGroupsDebounce();
        }));

    m_subscriptions.push_back(container.listen<bool>(
        providers::suspendProvider, [this](const std::optional<bool> &previous, const bool &suspended) {
            if (previous == suspended || !m_container.read(providers::isStartProvider))
                return;
            QPointer<AppStateManager> self(this);
            m_debouncer.call(common::TimerTag(models::FunctionTag::suspend), [self, suspended] {
                if (!self)
                    return;
                [](QPointer<AppStateManager> manager, bool listening) -> QCoro::Task<> {
                    auto change = manager->m_actions.setCoreListening(listening);
                    co_await change;
                    if (manager)
                        manager->m_actions.addCheckIpNum();
                }(self, !suspended);
            });
        }));
}

void AppStateManager::didChangeAppLifecycleState(Qt::ApplicationState state)
{
    common::commonPrint().log(lifecycleName(state));
    if (state != Qt::ApplicationActive)
        return;
    if (m_hooks.resumeRender)
        m_hooks.resumeRender();
    QPointer<AppStateManager> self(this);
    auto check = [self] {
        if (self)
            self->m_actions.tryCheckIp();
    };
    if (m_hooks.afterNextFrame)
        m_hooks.afterNextFrame(check);
    else
        check();
}

void AppStateManager::didChangePlatformBrightness()
{
    m_actions.updateBrightness();
}

void AppStateManager::onHover()
{
    if (m_hooks.resumeRender)
        m_hooks.resumeRender();
}

} // namespace quorvel::manager

#include "moc_app_state_manager.cpp"

#include "proxies_flows.h"

#include "actions/profiles_action.h"
#include "actions/uiservices.h"
#include "enum/enums.h"
#include "l10n/app_localizations.h"
#include "panel/api.h"
#include "panel/auth_service.h"
#include "providers/qml/facade.h"

#include <QPointer>

namespace quorvel::proxies {

bool isSelectableGroup(int groupType)
{
    switch (models::GroupType(groupType)) {
    case models::GroupType::Selector:
    case models::GroupType::URLTest:
    case models::GroupType::Fallback:
        return true;
    case models::GroupType::LoadBalance:
    case models::GroupType::Relay:
        break;
    }
    return false;
}

QCoro::Task<> refreshNodes(state::Container &c)
{
    auto &auth = panel::QuorvelAuthService::instance();
    auto session = auth.sessionNotifier.value();
    if (!session) {
        auto restoring = auth.restoreSession();
        session = co_await restoring;
    }
    if (!session)
        throw panel::QuorvelServiceError(QStringLiteral("请先登录"));
    try {
        auto renewing = auth.refreshApiConfig(false);
        co_await renewing;
    } catch (const std::exception &) {
        // The addresses known so far still serve.
    }
    auto fetching = auth.getSubscription(*session);
    auto subscription = co_await fetching;
    auto metas = auth.refreshNodeMetas(*session);
    co_await metas;
    auto importing = c.notifier(actions::profilesActionProvider)
                         ->updateQuorvelSubscriptionProfile(
                             actions::QuorvelSubscription{subscription.subscribeUrl, subscription.planName});
    co_await importing;
}

void ProxiesFlows::refreshNodes()
{
    auto *c = providers::qml::installedContainer();
    if (!c || m_refreshing)
        return;
    m_refreshing = true;
    emit refreshingChanged();
    auto task = [](QPointer<ProxiesFlows> self, state::Container *c) -> QCoro::Task<> {
        const auto alive = c->token();
        QString toast = QStringLiteral("节点已更新");
        try {
            auto refreshing = proxies::refreshNodes(*c);
            co_await refreshing;
        } catch (...) {
            toast = panel::quorvelFriendlyError(std::current_exception());
        }
        if (!alive.expired())
            c->read(actions::uiServicesProvider)->showNotifier(toast);
        if (self) {
            self->m_refreshing = false;
            emit self->refreshingChanged();
        }
    }(QPointer<ProxiesFlows>(this), c);
    Q_UNUSED(task);
}

void ProxiesFlows::refreshNodeMetasSilently()
{
    auto task = []() -> QCoro::Task<> {
        try {
            auto &auth = panel::QuorvelAuthService::instance();
            auto session = auth.sessionNotifier.value();
            if (!session) {
                auto restoring = auth.restoreSession();
                session = co_await restoring;
            }
            if (!session)
                co_return;
            auto metas = auth.refreshNodeMetas(*session);
            co_await metas;
        } catch (...) {
            // The chips keep their last map or fall back to the names.
        }
    }();
    Q_UNUSED(task);
}

void ProxiesFlows::notSelected()
{
    auto *c = providers::qml::installedContainer();
    if (!c)
        return;
    c->read(actions::uiServicesProvider)->showNotifier(l10n::AppLocalizations{}.text(QStringLiteral("notSelectedTip")));
}

} // namespace quorvel::proxies

#include "moc_proxies_flows.cpp"

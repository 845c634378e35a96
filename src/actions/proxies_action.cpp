#include "actions/proxies_action.h"
#include "actions/action_log.h"

#include "common/common_print.h"
#include "providers/database_lists.h"
#include "providers/derived_state.h"
#include "providers/network_detection.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"

namespace quorvel::actions {

QCoro::Task<> ProxiesAction::updateGroups()
{
    const auto alive = aliveToken();
    log(QStringLiteral("updateGroups"));
    try {
        // Each attempt reads its inputs afresh: a delay result or a new
        // selection that arrives between attempts is part of the next read.
        // Named, not temporaries of the co_await expression: GCC 12 destroys
        // such temporaries twice.
        std::function<QCoro::Task<QList<models::Group>>()> read = [this]() -> QCoro::Task<QList<models::Group>> {
                auto &c = container();
                const auto sortType = c.read(providers::proxiesStyleSettingProvider).sortType;
                const auto delayMap = c.read(providers::delayDataSourceProvider);
                const auto testUrl = c.read(providers::appSettingProvider).testUrl;
                const auto profile = c.read(providers::currentProfileProvider);
                const auto selectedMap = profile ? profile->selectedMap : models::StringMap{};
                auto getProxiesGroupsCall = core().getProxiesGroups(testUrl, delayMap, selectedMap, sortType);
                co_return co_await getProxiesGroupsCall;
            };
        std::function<bool(const QList<models::Group> &)> isEmpty = [](const QList<models::Group> &groups) {
            return groups.isEmpty();
        };
        auto groups = co_await common::retry<QList<models::Group>>(read, isEmpty, timers());
        if (alive.expired())
            co_return;
        container().notifier(providers::groupsProvider)->setState(std::move(groups));
    } catch (const std::exception &e) {
        if (alive.expired())
            co_return;
        log(QStringLiteral("updateGroups error: %1").arg(QString::fromUtf8(e.what())));
        container().notifier(providers::groupsProvider)->setState({});
    }
}

void ProxiesAction::updateGroupsDebounce()
{
    debouncer().call(models::FunctionTag::updateGroups, [this, alive = aliveToken()] {
        if (alive.expired())
            return;
        auto task = updateGroups(); // runs on by itself; it never fails
        Q_UNUSED(task);
    });
}

QCoro::Task<> ProxiesAction::changeProxy(QString groupName, QString proxyName)
{
    const auto alive = aliveToken();
    // The reply is not examined: the selection stays stored in the profile,
    // and the next configuration sent to the core carries it again.
    const models::ChangeProxyParams params{groupName, proxyName};
    // Each call is held in a named task: GCC 12 destroys the temporaries of a
    // co_await expression twice.
    auto changing = core().changeProxy(params);
    co_await changing;
    if (alive.expired())
        co_return;
    auto closing = container().read(providers::appSettingProvider).closeConnections ? core().closeConnections()
                                                                                     : core().resetConnections();
    co_await closing;
    if (alive.expired())
        co_return;
    container().notifier(providers::checkIpNumProvider)->add();
}

void ProxiesAction::changeProxyDebounce(const QString &groupName, const QString &proxyName)
{
    // One wait per group: a choice in one group must not swallow a choice
    // made in another group moments before; within a group the last one wins.
    const common::TimerTag tag = QStringLiteral("changeProxy:") + groupName;
    debouncer().call(tag, [this, alive = aliveToken(), groupName, proxyName] {
        if (alive.expired())
            return;
        auto task = [](ProxiesAction *self, std::weak_ptr<const void> alive, QString group,
                       QString proxy) -> QCoro::Task<> {
            try {
                auto changing = self->changeProxy(group, proxy);
                co_await changing;
            } catch (const std::exception &e) {
                log(QStringLiteral("changeProxy error: %1").arg(QString::fromUtf8(e.what())),
                    models::LogLevel::warning);
            }
            if (!alive.expired())
                self->updateGroupsDebounce();
        }(this, alive, groupName, proxyName);
        Q_UNUSED(task);
    });
}

void ProxiesAction::setDelay(const models::Delay &delay)
{
    container().notifier(providers::delayDataSourceProvider)->setDelay(delay);
}

void ProxiesAction::updateCurrentGroupName(const QString &name)
{
    const auto profile = container().read(providers::currentProfileProvider);
    if (!profile || profile->currentGroupName == std::optional<QString>(name))
        return;
    auto copy = *profile;
    copy.currentGroupName = name;
    container().notifier(providers::profilesProvider)->put(copy);
}

void ProxiesAction::updateCurrentUnfoldSet(const models::StringSet &set)
{
    const auto profile = container().read(providers::currentProfileProvider);
    if (!profile)
        return;
    auto copy = *profile;
    copy.unfoldSet = set;
    container().notifier(providers::profilesProvider)->put(copy);
}

QCoro::Task<QString> ProxiesAction::updateProvider(models::ExternalProvider provider)
{
    const auto alive = aliveToken();
    const QString key = models::ExternalProviderExt::updatingKey(provider);
    // The busy flag was raised by the caller; it comes down on every way out.
    struct LowerFlag {
        ProxiesAction *self;
        std::weak_ptr<const void> alive;
        QString key;
        ~LowerFlag()
        {
            if (!alive.expired())
                self->container().notifier(providers::isUpdatingProvider(key))->setState(false);
        }
    } lower{this, alive, key};

    auto updating = core().updateExternalProvider(provider.name);
    const QString message = co_await updating;
    if (!message.isEmpty())
        co_return message;
    auto reading = core().getExternalProvider(provider.name);
    auto fresh = co_await reading;
    if (!alive.expired())
        container().notifier(providers::providersProvider)->setProvider(fresh);
    co_return QString();
}

const st::NotifierProvider<ProxiesAction> proxiesActionProvider{"proxiesActionProvider",
                                                                st::Lifetime::KeepAlive};

} // namespace quorvel::actions

#include "moc_proxies_action.cpp"

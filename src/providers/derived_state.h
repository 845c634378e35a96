// Derived state: the current profile and its override data, the proxies page
// views over the core's groups, and the shell's values (content width,
// started state, core update parameters, proxy and tray inputs, IP-check
// trigger, hot-key bindings). All are functions of other providers.
#pragma once

#include "providers/database_lists.h"
#include "providers/network_detection.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"

#include "models/clash_config.h"
#include "models/value_tuples.h"
#include "common/extensions.h"

#include <cmath>

namespace quorvel::providers {

// ---------------------------------------------------------------------------
// Shell values

extern const st::Computed<double> contentWidthProvider;
extern const st::Computed<double> overlayTopOffsetProvider;
extern const st::Computed<bool> isStartProvider;
/// Whether the started proxy is held off. Nothing sets it on this platform
/// yet, so proxying behaves normally; readers already follow it.
extern const st::Computed<bool> suspendProvider;

models::UpdateParams updateParamsOf(const models::PatchClashConfig &config, models::RouteMode routeMode);
models::UpdateParams updateParams(st::Ref &ref);
models::ProxyState proxyState(st::Ref &ref);
models::TrayState trayState(st::Ref &ref);

extern const st::Computed<models::UpdateParams> updateParamsProvider;
extern const st::Computed<models::ProxyState> proxyStateProvider;
extern const st::Computed<models::TrayState> trayStateProvider;
extern const st::Computed<models::VM3<bool, qint64, bool>> checkIpProvider;
/// The first binding of the action, or one without key and modifiers.
extern const st::ComputedFamily<models::HotKeyAction, models::HotAction> getHotKeyActionProvider;

// ---------------------------------------------------------------------------
// Profiles and overrides

extern const st::Computed<std::optional<models::Profile>> currentProfileProvider;
extern const st::ComputedFamily<std::optional<models::Profile>, std::optional<qint64>> profileProvider;
extern const st::Computed<models::ProfilesState> profilesStateProvider;
extern const st::ComputedFamily<models::OverwriteType, std::optional<qint64>> overwriteTypeProvider;

/// The parsed configuration with `proxyTypeMap` filled (groups win over proxies of the same name).
models::ClashConfig clashConfigOf(const models::Json &map);
extern const st::NotifierFamily<st::FutureNotifier<models::ClashConfig>, qint64> clashConfigProvider;

models::CustomOverwriteDate customOverwriteDate(st::Ref &ref, const qint64 &profileId);
extern const st::ComputedFamily<models::CustomOverwriteDate, qint64> customOverwriteDateProvider;

using TargetArg = std::pair<qint64, std::optional<QString>>;
using NamesArg = std::pair<qint64, QStringList>;
using GroupArg = std::pair<qint64, models::ProxyGroup>;

extern const st::ComputedFamily<bool, TargetArg> customOverwriteTargetIsValidProvider;
extern const st::ComputedFamily<bool, TargetArg> customOverwriteProxyProviderIsValidProvider;
bool allIn(const QStringList &names, const models::StringSet &set);
extern const st::ComputedFamily<bool, NamesArg> customOverwriteUseIsValidProvider;
extern const st::ComputedFamily<bool, NamesArg> customOverwriteProxiesIsValidProvider;
extern const st::ComputedFamily<bool, GroupArg> customOverwriteGroupIsValidProvider;

extern const st::NotifierFamily<st::FutureNotifier<models::SetupState>, std::optional<qint64>> setupStateProvider;

/// The editing slots of the override editors; only a nested scope gives them a value.
class ProxyGroupProvider : public st::Notifier<models::ProxyGroup>
{
public:
    models::ProxyGroup build(st::Ref &) override
    {
        throw std::logic_error("Initialization proxyGroupProvider error");
    }
};
class RuleProvider : public st::Notifier<models::Rule>
{
public:
    models::Rule build(st::Ref &) override { throw std::logic_error("Initialization RuleProvider error"); }
};
extern const st::NotifierProvider<ProxyGroupProvider> proxyGroupProvider;
extern const st::NotifierProvider<RuleProvider> ruleProvider;

// ---------------------------------------------------------------------------
// Proxies page

models::GroupsState currentGroupsState(st::Ref &ref);
extern const st::Computed<models::GroupsState> currentGroupsStateProvider;
models::GroupsState filterGroups(const models::GroupsState &state, const QString &query);
extern const st::ComputedFamily<models::GroupsState, QString> filterGroupsStateProvider;

qint64 proxiesColumnsOf(double contentWidth, models::ProxiesLayout layout);
extern const st::Computed<qint64> proxiesColumnsProvider;
extern const st::Computed<models::StringSet> unfoldSetProvider;
extern const st::Computed<models::StringMap> selectedMapProvider;
models::ProxiesListState proxiesListState(st::Ref &ref);
models::ProxiesTabState proxiesTabState(st::Ref &ref);
extern const st::Computed<models::ProxiesListState> proxiesListStateProvider;
extern const st::Computed<models::ProxiesTabState> proxiesTabStateProvider;
extern const st::Computed<models::VM2<QStringList, std::optional<QString>>> proxiesTabControllerStateProvider;
extern const st::ComputedFamily<std::optional<QString>, QString> proxyNameProvider;
extern const st::ComputedFamily<std::optional<QString>, QString> selectedProxyNameProvider;
models::SelectedProxyState realSelectedProxyState(st::Ref &ref, const QString &name);
extern const st::ComputedFamily<models::SelectedProxyState, QString> realSelectedProxyStateProvider;
extern const st::ComputedFamily<QString, std::optional<QString>> realTestUrlProvider;

/// The proxy (by name, resolved through group selections) and the test URL of a delay.
struct DelayArg {
    QString proxyName;
    std::optional<QString> testUrl;
    bool operator==(const DelayArg &) const = default;
    friend size_t qHash(const DelayArg &a, size_t seed = 0) { return qHash(a.proxyName, seed); }
    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("(proxyName: %1, testUrl: %2)").arg(a_or(proxyName), testUrl.value_or(QStringLiteral("null")));
    }

private:
    static QString a_or(const QString &s) { return s; }
};
std::optional<qint64> delay(st::Ref &ref, const DelayArg &arg);
extern const st::ComputedFamily<std::optional<qint64>, DelayArg> delayProvider;
QString proxyDesc(st::Ref &ref, const models::Proxy &proxy);
extern const st::ComputedFamily<QString, models::Proxy> proxyDescProvider;
extern const st::Computed<models::VM3<bool, qint64, models::ProxiesSortType>> needUpdateGroupsProvider;

} // namespace quorvel::providers

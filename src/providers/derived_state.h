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

inline const st::Computed<double> contentWidthProvider{
    "contentWidthProvider", Lifetime::AutoDispose,
    [](st::Ref &ref) { return ref.watch(viewWidthProvider) - ref.watch(sideWidthProvider); }};
inline const st::Computed<double> overlayTopOffsetProvider{"overlayTopOffsetProvider", Lifetime::AutoDispose,
                                                           [](st::Ref &) { return 96.0; }};
inline const st::Computed<bool> isStartProvider{
    "isStartProvider", Lifetime::AutoDispose, [](st::Ref &ref) {
        return ref.watch(st::select(runTimeProvider, [](const std::optional<qint64> &t) { return t.has_value(); }));
    }};
/// Whether the started proxy is held off. Nothing sets it on this platform
/// yet, so proxying behaves normally; readers already follow it.
inline const st::Computed<bool> suspendProvider{"suspendProvider", Lifetime::AutoDispose,
                                                [](st::Ref &) { return false; }};

models::UpdateParams updateParamsOf(const models::PatchClashConfig &config, models::RouteMode routeMode);
models::UpdateParams updateParams(st::Ref &ref);
models::ProxyState proxyState(st::Ref &ref);
models::TrayState trayState(st::Ref &ref);

inline const st::Computed<models::UpdateParams> updateParamsProvider{"updateParamsProvider", Lifetime::AutoDispose,
                                                                     updateParams};
inline const st::Computed<models::ProxyState> proxyStateProvider{"proxyStateProvider", Lifetime::AutoDispose,
                                                                 proxyState};
inline const st::Computed<models::TrayState> trayStateProvider{"trayStateProvider", Lifetime::AutoDispose, trayState};
inline const st::Computed<models::VM3<bool, qint64, bool>> checkIpProvider{
    "checkIpProvider", Lifetime::AutoDispose, [](st::Ref &ref) {
        return models::VM3<bool, qint64, bool>{ref.watch(initProvider), ref.watch(checkIpNumProvider), true};
    }};
/// The first binding of the action, or one without key and modifiers.
inline const st::ComputedFamily<models::HotKeyAction, models::HotAction> getHotKeyActionProvider{
    "getHotKeyActionProvider", Lifetime::AutoDispose, [](st::Ref &ref, const models::HotAction &action) {
        return ref.watch(st::select(hotKeyActionsProvider, [action](const QList<models::HotKeyAction> &list) {
            for (const auto &a : list)
                if (a.action == action)
                    return a;
            models::HotKeyAction none;
            none.action = action;
            return none;
        }));
    }};

// ---------------------------------------------------------------------------
// Profiles and overrides

inline const st::Computed<std::optional<models::Profile>> currentProfileProvider{
    "currentProfileProvider", Lifetime::AutoDispose, [](st::Ref &ref) {
        const auto id = ref.watch(currentProfileIdProvider);
        return ref.watch(st::select(
            profilesProvider, [id](const QList<models::Profile> &list) { return models::ProfilesExt::getProfile(list, id); }));
    }};
inline const st::ComputedFamily<std::optional<models::Profile>, std::optional<qint64>> profileProvider{
    "profileProvider", Lifetime::AutoDispose, [](st::Ref &ref, const std::optional<qint64> &id) {
        return ref.watch(st::select(
            profilesProvider, [id](const QList<models::Profile> &list) { return models::ProfilesExt::getProfile(list, id); }));
    }};
inline const st::Computed<models::ProfilesState> profilesStateProvider{
    "profilesStateProvider", Lifetime::AutoDispose, [](st::Ref &ref) {
        models::ProfilesState s;
        s.currentProfileId = ref.watch(currentProfileIdProvider);
        s.profiles = ref.watch(profilesProvider);
        s.columns = ref.watch(st::select(contentWidthProvider, [](double w) {
            return std::max<qint64>(1, qint64(std::floor(w / 280)));
        }));
        return s;
    }};
inline const st::ComputedFamily<models::OverwriteType, std::optional<qint64>> overwriteTypeProvider{
    "overwriteTypeProvider", Lifetime::AutoDispose, [](st::Ref &ref, const std::optional<qint64> &id) {
        return ref.watch(st::select(profileProvider(id), [](const std::optional<models::Profile> &p) {
            return p ? p->overwriteType : models::OverwriteType::standard;
        }));
    }};

/// The parsed configuration with `proxyTypeMap` filled (groups win over proxies of the same name).
models::ClashConfig clashConfigOf(const models::Json &map);
extern const st::NotifierFamily<st::FutureNotifier<models::ClashConfig>, qint64> clashConfigProvider;

models::CustomOverwriteDate customOverwriteDate(st::Ref &ref, const qint64 &profileId);
inline const st::ComputedFamily<models::CustomOverwriteDate, qint64> customOverwriteDateProvider{
    "customOverwriteDateProvider", Lifetime::AutoDispose, customOverwriteDate};

using TargetArg = std::pair<qint64, std::optional<QString>>;
using NamesArg = std::pair<qint64, QStringList>;
using GroupArg = std::pair<qint64, models::ProxyGroup>;

inline const st::ComputedFamily<bool, TargetArg> customOverwriteTargetIsValidProvider{
    "customOverwriteTargetIsValidProvider", Lifetime::AutoDispose, [](st::Ref &ref, const TargetArg &arg) {
        return ref.watch(st::select(customOverwriteDateProvider(arg.first), [t = arg.second](const auto &d) {
            return t.has_value() && d.ruleTargets.contains(*t);
        }));
    }};
inline const st::ComputedFamily<bool, TargetArg> customOverwriteProxyProviderIsValidProvider{
    "customOverwriteProxyProviderIsValidProvider", Lifetime::AutoDispose, [](st::Ref &ref, const TargetArg &arg) {
        return ref.watch(st::select(customOverwriteDateProvider(arg.first), [t = arg.second](const auto &d) {
            return t.has_value() && d.proxyProviders.contains(*t);
        }));
    }};
bool allIn(const QStringList &names, const models::StringSet &set);
inline const st::ComputedFamily<bool, NamesArg> customOverwriteUseIsValidProvider{
    "customOverwriteUseIsValidProvider", Lifetime::AutoDispose, [](st::Ref &ref, const NamesArg &arg) {
        return ref.watch(st::select(customOverwriteDateProvider(arg.first),
                                    [names = arg.second](const auto &d) { return allIn(names, d.proxyProviders); }));
    }};
inline const st::ComputedFamily<bool, NamesArg> customOverwriteProxiesIsValidProvider{
    "customOverwriteProxiesIsValidProvider", Lifetime::AutoDispose, [](st::Ref &ref, const NamesArg &arg) {
        return ref.watch(st::select(customOverwriteDateProvider(arg.first),
                                    [names = arg.second](const auto &d) { return allIn(names, d.ruleTargets); }));
    }};
inline const st::ComputedFamily<bool, GroupArg> customOverwriteGroupIsValidProvider{
    "customOverwriteGroupIsValidProvider", Lifetime::AutoDispose, [](st::Ref &ref, const GroupArg &arg) {
        return ref.watch(st::select(customOverwriteDateProvider(arg.first), [g = arg.second](const auto &d) {
            return allIn(g.proxies.value_or(QStringList{}), d.ruleTargets) &&
                   allIn(g.use.value_or(QStringList{}), d.proxyProviders);
        }));
    }};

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
inline const st::NotifierProvider<ProxyGroupProvider> proxyGroupProvider{"proxyGroupProvider", Lifetime::AutoDispose};
inline const st::NotifierProvider<RuleProvider> ruleProvider{"ruleProvider", Lifetime::AutoDispose};

// ---------------------------------------------------------------------------
// Proxies page

models::GroupsState currentGroupsState(st::Ref &ref);
inline const st::Computed<models::GroupsState> currentGroupsStateProvider{"currentGroupsStateProvider",
                                                                          Lifetime::AutoDispose, currentGroupsState};
models::GroupsState filterGroups(const models::GroupsState &state, const QString &query);
inline const st::ComputedFamily<models::GroupsState, QString> filterGroupsStateProvider{
    "filterGroupsStateProvider", Lifetime::AutoDispose,
    [](st::Ref &ref, const QString &query) { return filterGroups(ref.watch(currentGroupsStateProvider), query); }};

qint64 proxiesColumnsOf(double contentWidth, models::ProxiesLayout layout);
inline const st::Computed<qint64> proxiesColumnsProvider{
    "proxiesColumnsProvider", Lifetime::AutoDispose, [](st::Ref &ref) {
        return proxiesColumnsOf(ref.watch(contentWidthProvider),
                                ref.watch(st::select(proxiesStyleSettingProvider, &models::ProxiesStyleProps::layout)));
    }};
inline const st::Computed<models::StringSet> unfoldSetProvider{
    "unfoldSetProvider", Lifetime::AutoDispose, [](st::Ref &ref) {
        return ref.watch(st::select(currentProfileProvider, [](const std::optional<models::Profile> &p) {
            return p ? p->unfoldSet : models::StringSet{};
        }));
    }};
inline const st::Computed<models::StringMap> selectedMapProvider{
    "selectedMapProvider", Lifetime::AutoDispose, [](st::Ref &ref) {
        return ref.watch(st::select(currentProfileProvider, [](const std::optional<models::Profile> &p) {
            return p ? p->selectedMap : models::StringMap{};
        }));
    }};
models::ProxiesListState proxiesListState(st::Ref &ref);
models::ProxiesTabState proxiesTabState(st::Ref &ref);
inline const st::Computed<models::ProxiesListState> proxiesListStateProvider{"proxiesListStateProvider",
                                                                             Lifetime::AutoDispose, proxiesListState};
inline const st::Computed<models::ProxiesTabState> proxiesTabStateProvider{"proxiesTabStateProvider",
                                                                           Lifetime::AutoDispose, proxiesTabState};
inline const st::Computed<models::VM2<QStringList, std::optional<QString>>> proxiesTabControllerStateProvider{
    "proxiesTabControllerStateProvider", Lifetime::AutoDispose, [](st::Ref &ref) {
        return ref.watch(st::select(proxiesTabStateProvider, [](const models::ProxiesTabState &s) {
            QStringList names;
            for (const auto &g : s.groups)
                names << g.name;
            return models::VM2<QStringList, std::optional<QString>>{names, s.currentGroupName};
        }));
    }};
inline const st::ComputedFamily<std::optional<QString>, QString> proxyNameProvider{
    "proxyNameProvider", Lifetime::AutoDispose, [](st::Ref &ref, const QString &groupName) {
        return ref.watch(
            st::select(selectedMapProvider, [groupName](const models::StringMap &m) { return m.value(groupName); }));
    }};
inline const st::ComputedFamily<std::optional<QString>, QString> selectedProxyNameProvider{
    "selectedProxyNameProvider", Lifetime::AutoDispose, [](st::Ref &ref, const QString &groupName) {
        const auto stored = ref.watch(proxyNameProvider(groupName));
        const auto group = ref.watch(st::select(groupsProvider, [groupName](const QList<models::Group> &groups) {
            return models::GroupsExt::getGroup(groups, groupName);
        }));
        if (!group)
            return std::optional<QString>{};
        return std::optional<QString>{models::GroupExt::getCurrentSelectedName(*group, stored.value_or(QString()))};
    }};
models::SelectedProxyState realSelectedProxyState(st::Ref &ref, const QString &name);
inline const st::ComputedFamily<models::SelectedProxyState, QString> realSelectedProxyStateProvider{
    "realSelectedProxyStateProvider", Lifetime::AutoDispose, realSelectedProxyState};
inline const st::ComputedFamily<QString, std::optional<QString>> realTestUrlProvider{
    "realTestUrlProvider", Lifetime::AutoDispose, [](st::Ref &ref, const std::optional<QString> &url) {
        return common::StringNullExt::takeFirstValid(
            url, {ref.watch(st::select(appSettingProvider, &models::AppSettingProps::testUrl))});
    }};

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
inline const st::ComputedFamily<std::optional<qint64>, DelayArg> delayProvider{"delayProvider", Lifetime::AutoDispose,
                                                                              delay};
QString proxyDesc(st::Ref &ref, const models::Proxy &proxy);
inline const st::ComputedFamily<QString, models::Proxy> proxyDescProvider{"proxyDescProvider", Lifetime::AutoDispose,
                                                                         proxyDesc};
inline const st::Computed<models::VM3<bool, qint64, models::ProxiesSortType>> needUpdateGroupsProvider{
    "needUpdateGroupsProvider", Lifetime::AutoDispose, [](st::Ref &ref) {
        return models::VM3<bool, qint64, models::ProxiesSortType>{
            ref.watch(st::select(currentPageLabelProvider,
                                 [](models::PageLabel l) { return l == models::PageLabel::proxies; })),
            ref.watch(sortNumProvider),
            ref.watch(st::select(proxiesStyleSettingProvider, &models::ProxiesStyleProps::sortType))};
    }};

} // namespace quorvel::providers

#include "providers/derived_state.h"

#include "core/bridge/background_tasks.h"

namespace quorvel::providers {

// ---------------------------------------------------------------------------
// Shell values

models::UpdateParams updateParamsOf(const models::PatchClashConfig &c, models::RouteMode routeMode)
{
    models::UpdateParams p;
    p.tun = models::TunExt::getRealTun(c.tun, routeMode);
    p.mixedPort = c.mixedPort;
    p.allowLan = c.allowLan;
    p.findProcessMode = c.findProcessMode;
    p.mode = c.mode;
    p.logLevel = c.logLevel;
    p.ipv6 = c.ipv6;
    p.tcpConcurrent = c.tcpConcurrent;
    p.externalController = c.externalController;
    p.unifiedDelay = c.unifiedDelay;
    return p;
}

models::UpdateParams updateParams(st::Ref &ref)
{
    const auto routeMode = ref.watch(st::select(networkSettingProvider, &models::NetworkProps::routeMode));
    return ref.watch(st::select(patchClashConfigProvider, [routeMode](const models::PatchClashConfig &c) {
        return updateParamsOf(c, routeMode);
    }));
}

models::ProxyState proxyState(st::Ref &ref)
{
    const bool suspended = ref.watch(suspendProvider);
    const bool started = ref.watch(isStartProvider);
    const auto network = ref.watch(st::select(networkSettingProvider, [](const models::NetworkProps &n) {
        return models::VM2<bool, QStringList>{n.systemProxy, n.bypassDomain};
    }));
    models::ProxyState s;
    s.isStart = started && !suspended;
    s.systemProxy = network.a;
    s.bassDomain = network.b;
    s.port = ref.watch(st::select(patchClashConfigProvider, &models::PatchClashConfig::mixedPort));
    return s;
}

models::TrayState trayState(st::Ref &ref)
{
    models::TrayState s;
    s.isStart = ref.watch(isStartProvider);
    s.systemProxy = ref.watch(st::select(networkSettingProvider, &models::NetworkProps::systemProxy));
    const auto core = ref.watch(st::select(patchClashConfigProvider, [](const models::PatchClashConfig &c) {
        return models::VM3<models::Mode, qint64, bool>{c.mode, c.mixedPort, c.tun.enable};
    }));
    s.mode = core.a;
    s.port = core.b;
    s.tunEnable = core.c;
    const auto app = ref.watch(st::select(appSettingProvider, [](const models::AppSettingProps &a) {
        return models::VM3<bool, std::optional<QString>, bool>{a.autoLaunch, a.locale, a.showTrayTitle};
    }));
    s.autoLaunch = app.a;
    s.locale = app.b;
    s.showTrayTitle = app.c;
    s.groups = ref.watch(currentGroupsStateProvider).value;
    s.selectedMap = ref.watch(selectedMapProvider);
    s.brightness = ref.watch(systemBrightnessProvider);
    return s;
}

// ---------------------------------------------------------------------------
// Profiles and overrides

models::ClashConfig clashConfigOf(const models::Json &map)
{
    auto config = models::ClashConfig::fromJson(map);
    models::StringMap types;
    for (const auto &p : config.proxies)
        types.insert(p.name, p.type);
    for (const auto &g : config.proxyGroups)
        types.insert(g.name, QString::fromLatin1(models::enumName(g.type).data(), qsizetype(models::enumName(g.type).size())));
    config.proxyTypeMap = types;
    return config;
}

namespace {

QCoro::Task<models::ClashConfig> loadClashConfig(std::shared_ptr<CoreQueries> core, qint64 profileId)
{
    const auto map = co_await core->getConfig(profileId);
    co_return clashConfigOf(map);
}

QCoro::Task<models::SetupState> loadSetupState(std::shared_ptr<DataStore> store, models::SetupState state,
                                               std::optional<qint64> scriptId)
{
    if (state.profileId) {
        const qint64 id = *state.profileId;
        if (state.overwriteType == models::OverwriteType::standard) {
            auto added = co_await store->queryAddedRules(id);
            state.addedRules = added;
        } else if (state.overwriteType == models::OverwriteType::custom) {
            auto rules = co_await store->queryCustomRules(id);
            state.rules = rules;
            auto groups = co_await store->queryProxyGroups(id);
            state.proxyGroups = groups;
        } else if (state.overwriteType == models::OverwriteType::script && scriptId) {
            auto script = co_await store->getScript(*scriptId);
            state.script = script;
        }
    }
    co_return state;
}

} // namespace

const st::NotifierFamily<st::FutureNotifier<models::ClashConfig>, qint64> clashConfigProvider{
    "clashConfigProvider", Lifetime::AutoDispose, st::defaultEq<st::AsyncValue<models::ClashConfig>>(),
    [](const qint64 &id) {
        return std::make_shared<st::FutureNotifier<models::ClashConfig>>(
            [id](st::Ref &ref) { return loadClashConfig(ref.watch(coreQueriesProvider), id); });
    }};

const st::NotifierFamily<st::FutureNotifier<models::SetupState>, std::optional<qint64>> setupStateProvider{
    "setupStateProvider", Lifetime::AutoDispose, st::defaultEq<st::AsyncValue<models::SetupState>>(),
    [](const std::optional<qint64> &id) {
        return std::make_shared<st::FutureNotifier<models::SetupState>>([id](st::Ref &ref) {
            const auto profile = ref.watch(profileProvider(id));
            models::SetupState s;
            s.profileId = id;
            if (profile && profile->lastUpdateDate)
                s.profileLastUpdateDate = profile->lastUpdateDate->toMSecsSinceEpoch();
            s.overwriteType = profile ? profile->overwriteType : models::OverwriteType::standard;
            s.dns = ref.watch(st::select(patchClashConfigProvider, &models::PatchClashConfig::dns));
            s.overrideDns = ref.watch(overrideDnsProvider);
            return loadSetupState(ref.watch(dataStoreProvider), std::move(s),
                                  profile ? profile->scriptId : std::nullopt);
        });
    }};

models::CustomOverwriteDate customOverwriteDate(st::Ref &ref, const qint64 &profileId)
{
    using Parts = models::VM3<QList<models::Proxy>, QStringList, QStringList>;
    const auto config = ref.watch(
        st::select(clashConfigProvider(profileId), [](const st::AsyncValue<models::ClashConfig> &v) {
            if (!v.hasValue())
                return Parts{};
            return Parts{v.value()->proxies, v.value()->subRules, v.value()->proxyProviders};
        }));
    const auto groups = ref.watch(
        st::select(proxyGroupsProvider(profileId), [](const AsyncList<models::ProxyGroup> &v) {
            return v.hasValue() ? *v.value() : QList<models::ProxyGroup>{};
        }));
    return models::CustomOverwriteDate::build(config.a, groups, config.c, config.b);
}

bool allIn(const QStringList &names, const models::StringSet &set)
{
    for (const auto &n : names)
        if (!set.contains(n))
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Proxies page

models::GroupsState currentGroupsState(st::Ref &ref)
{
    const auto mode = ref.watch(st::select(patchClashConfigProvider, &models::PatchClashConfig::mode));
    const auto &groups = ref.watch(groupsProvider);
    models::GroupsState state;
    if (mode == models::Mode::direct)
        return state;
    for (const auto &g : groups) {
        if (mode == models::Mode::rule && (g.hidden.value_or(true) || g.name == QLatin1String("GLOBAL")))
            continue;
        models::Group copy = g;
        copy.now = QString();
        for (auto &p : copy.all)
            p.now = QString();
        state.value << copy;
    }
    return state;
}

models::GroupsState filterGroups(const models::GroupsState &state, const QString &query)
{
    if (query.isEmpty())
        return state;
    const QString q = query.toLower();
    models::GroupsState out;
    for (const auto &g : state.value) {
        models::Group copy = g;
        copy.all.clear();
        for (const auto &p : g.all)
            if (p.name.toLower().contains(q))
                copy.all << p;
        if (!copy.all.isEmpty())
            out.value << copy;
    }
    return out;
}

qint64 proxiesColumnsOf(double contentWidth, models::ProxiesLayout layout)
{
    const qint64 n = std::max<qint64>(2, qint64(std::ceil(contentWidth / 250)));
    switch (layout) {
    case models::ProxiesLayout::loose:
        return n - 1;
    case models::ProxiesLayout::standard:
        return n;
    case models::ProxiesLayout::tight:
        return n + 1;
    }
    return n;
}

models::ProxiesListState proxiesListState(st::Ref &ref)
{
    models::ProxiesListState s;
    const auto query = ref.watch(queryProvider(models::QueryTag::proxies));
    s.groups = ref.watch(filterGroupsStateProvider(query)).value;
    s.currentUnfoldSet = ref.watch(unfoldSetProvider);
    s.proxyCardType = ref.watch(st::select(proxiesStyleSettingProvider, &models::ProxiesStyleProps::cardType));
    s.columns = ref.watch(proxiesColumnsProvider);
    return s;
}

models::ProxiesTabState proxiesTabState(st::Ref &ref)
{
    models::ProxiesTabState s;
    const auto query = ref.watch(queryProvider(models::QueryTag::proxies));
    s.groups = ref.watch(filterGroupsStateProvider(query)).value;
    s.currentGroupName = ref.watch(st::select(currentProfileProvider, [](const std::optional<models::Profile> &p) {
        return p ? p->currentGroupName : std::nullopt;
    }));
    s.proxyCardType = ref.watch(st::select(proxiesStyleSettingProvider, &models::ProxiesStyleProps::cardType));
    s.columns = ref.watch(proxiesColumnsProvider);
    return s;
}

models::SelectedProxyState realSelectedProxyState(st::Ref &ref, const QString &name)
{
    const auto &groups = ref.watch(groupsProvider);
    const auto selected = ref.watch(selectedMapProvider);
    return core::computeRealSelectedProxyState(name, groups, selected);
}

std::optional<qint64> delay(st::Ref &ref, const DelayArg &arg)
{
    const QString fallback = ref.watch(realTestUrlProvider(arg.testUrl));
    const auto state = ref.watch(realSelectedProxyStateProvider(arg.proxyName));
    const QString url = common::StringNullExt::takeFirstValid(state.testUrl, {fallback});
    return ref.watch(st::select(delayDataSourceProvider, [url, name = state.proxyName](const models::DelayMap &m) {
        const auto *inner = m.find(url);
        if (!inner)
            return std::optional<qint64>{};
        const auto *v = inner->find(name);
        return v ? *v : std::optional<qint64>{};
    }));
}

QString proxyDesc(st::Ref &ref, const models::Proxy &proxy)
{
    bool isGroupType = false;
    for (auto t : models::enumValues<models::GroupType>())
        if (proxy.type == QLatin1String(models::enumName(t).data(), qsizetype(models::enumName(t).size())))
            isGroupType = true;
    if (!isGroupType)
        return proxy.type;
    const bool known = ref.watch(st::select(groupsProvider, [name = proxy.name](const QList<models::Group> &groups) {
        return models::GroupsExt::getGroup(groups, name).has_value();
    }));
    if (!known)
        return proxy.type;
    const auto state = ref.watch(realSelectedProxyStateProvider(proxy.name));
    return proxy.type + QLatin1Char('(') + (state.proxyName.isEmpty() ? QStringLiteral("*") : state.proxyName) +
           QLatin1Char(')');
}

const st::Computed<double> contentWidthProvider{
    "contentWidthProvider", Lifetime::AutoDispose,
    [](st::Ref &ref) { return ref.watch(viewWidthProvider) - ref.watch(sideWidthProvider); }};
const st::Computed<double> overlayTopOffsetProvider{"overlayTopOffsetProvider", Lifetime::AutoDispose,
                                                    [](st::Ref &) { return 96.0; }};
const st::Computed<bool> isStartProvider{
    "isStartProvider", Lifetime::AutoDispose, [](st::Ref &ref) {
        return ref.watch(st::select(runTimeProvider, [](const std::optional<qint64> &t) { return t.has_value(); }));
    }};
const st::Computed<bool> suspendProvider{"suspendProvider", Lifetime::AutoDispose,
                                         [](st::Ref &) { return false; }};
const st::Computed<models::UpdateParams> updateParamsProvider{"updateParamsProvider", Lifetime::AutoDispose,
                                                              updateParams};
const st::Computed<models::ProxyState> proxyStateProvider{"proxyStateProvider", Lifetime::AutoDispose,
                                                          proxyState};
const st::Computed<models::TrayState> trayStateProvider{"trayStateProvider", Lifetime::AutoDispose, trayState};
const st::Computed<models::VM3<bool, qint64, bool>> checkIpProvider{
    "checkIpProvider", Lifetime::AutoDispose, [](st::Ref &ref) {
        return models::VM3<bool, qint64, bool>{ref.watch(initProvider), ref.watch(checkIpNumProvider), true};
    }};
const st::ComputedFamily<models::HotKeyAction, models::HotAction> getHotKeyActionProvider{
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
const st::Computed<std::optional<models::Profile>> currentProfileProvider{
    "currentProfileProvider", Lifetime::AutoDispose, [](st::Ref &ref) {
        const auto id = ref.watch(currentProfileIdProvider);
        return ref.watch(st::select(
            profilesProvider, [id](const QList<models::Profile> &list) { return models::ProfilesExt::getProfile(list, id); }));
    }};
const st::ComputedFamily<std::optional<models::Profile>, std::optional<qint64>> profileProvider{
    "profileProvider", Lifetime::AutoDispose, [](st::Ref &ref, const std::optional<qint64> &id) {
        return ref.watch(st::select(
            profilesProvider, [id](const QList<models::Profile> &list) { return models::ProfilesExt::getProfile(list, id); }));
    }};
const st::Computed<models::ProfilesState> profilesStateProvider{
    "profilesStateProvider", Lifetime::AutoDispose, [](st::Ref &ref) {
        models::ProfilesState s;
        s.currentProfileId = ref.watch(currentProfileIdProvider);
        s.profiles = ref.watch(profilesProvider);
        s.columns = ref.watch(st::select(contentWidthProvider, [](double w) {
            return std::max<qint64>(1, qint64(std::floor(w / 280)));
        }));
        return s;
    }};
const st::ComputedFamily<models::OverwriteType, std::optional<qint64>> overwriteTypeProvider{
    "overwriteTypeProvider", Lifetime::AutoDispose, [](st::Ref &ref, const std::optional<qint64> &id) {
        return ref.watch(st::select(profileProvider(id), [](const std::optional<models::Profile> &p) {
            return p ? p->overwriteType : models::OverwriteType::standard;
        }));
    }};
const st::ComputedFamily<models::CustomOverwriteDate, qint64> customOverwriteDateProvider{
    "customOverwriteDateProvider", Lifetime::AutoDispose, customOverwriteDate};
const st::ComputedFamily<bool, TargetArg> customOverwriteTargetIsValidProvider{
    "customOverwriteTargetIsValidProvider", Lifetime::AutoDispose, [](st::Ref &ref, const TargetArg &arg) {
        return ref.watch(st::select(customOverwriteDateProvider(arg.first), [t = arg.second](const auto &d) {
            return t.has_value() && d.ruleTargets.contains(*t);
        }));
    }};
const st::ComputedFamily<bool, TargetArg> customOverwriteProxyProviderIsValidProvider{
    "customOverwriteProxyProviderIsValidProvider", Lifetime::AutoDispose, [](st::Ref &ref, const TargetArg &arg) {
        return ref.watch(st::select(customOverwriteDateProvider(arg.first), [t = arg.second](const auto &d) {
            return t.has_value() && d.proxyProviders.contains(*t);
        }));
    }};
const st::ComputedFamily<bool, NamesArg> customOverwriteUseIsValidProvider{
    "customOverwriteUseIsValidProvider", Lifetime::AutoDispose, [](st::Ref &ref, const NamesArg &arg) {
        return ref.watch(st::select(customOverwriteDateProvider(arg.first),
                                    [names = arg.second](const auto &d) { return allIn(names, d.proxyProviders); }));
    }};
const st::ComputedFamily<bool, NamesArg> customOverwriteProxiesIsValidProvider{
    "customOverwriteProxiesIsValidProvider", Lifetime::AutoDispose, [](st::Ref &ref, const NamesArg &arg) {
        return ref.watch(st::select(customOverwriteDateProvider(arg.first),
                                    [names = arg.second](const auto &d) { return allIn(names, d.ruleTargets); }));
    }};
const st::ComputedFamily<bool, GroupArg> customOverwriteGroupIsValidProvider{
    "customOverwriteGroupIsValidProvider", Lifetime::AutoDispose, [](st::Ref &ref, const GroupArg &arg) {
        return ref.watch(st::select(customOverwriteDateProvider(arg.first), [g = arg.second](const auto &d) {
            return allIn(g.proxies.value_or(QStringList{}), d.ruleTargets) &&
                   allIn(g.use.value_or(QStringList{}), d.proxyProviders);
        }));
    }};
const st::NotifierProvider<ProxyGroupProvider> proxyGroupProvider{"proxyGroupProvider", Lifetime::AutoDispose};
const st::NotifierProvider<RuleProvider> ruleProvider{"ruleProvider", Lifetime::AutoDispose};
const st::Computed<models::GroupsState> currentGroupsStateProvider{"currentGroupsStateProvider",
                                                                   Lifetime::AutoDispose, currentGroupsState};
const st::ComputedFamily<models::GroupsState, QString> filterGroupsStateProvider{
    "filterGroupsStateProvider", Lifetime::AutoDispose,
    [](st::Ref &ref, const QString &query) { return filterGroups(ref.watch(currentGroupsStateProvider), query); }};
const st::Computed<qint64> proxiesColumnsProvider{
    "proxiesColumnsProvider", Lifetime::AutoDispose, [](st::Ref &ref) {
        return proxiesColumnsOf(ref.watch(contentWidthProvider),
                                ref.watch(st::select(proxiesStyleSettingProvider, &models::ProxiesStyleProps::layout)));
    }};
const st::Computed<models::StringSet> unfoldSetProvider{
    "unfoldSetProvider", Lifetime::AutoDispose, [](st::Ref &ref) {
        return ref.watch(st::select(currentProfileProvider, [](const std::optional<models::Profile> &p) {
            return p ? p->unfoldSet : models::StringSet{};
        }));
    }};
const st::Computed<models::StringMap> selectedMapProvider{
    "selectedMapProvider", Lifetime::AutoDispose, [](st::Ref &ref) {
        return ref.watch(st::select(currentProfileProvider, [](const std::optional<models::Profile> &p) {
            return p ? p->selectedMap : models::StringMap{};
        }));
    }};
const st::Computed<models::ProxiesListState> proxiesListStateProvider{"proxiesListStateProvider",
                                                                      Lifetime::AutoDispose, proxiesListState};
const st::Computed<models::ProxiesTabState> proxiesTabStateProvider{"proxiesTabStateProvider",
                                                                    Lifetime::AutoDispose, proxiesTabState};
const st::Computed<models::VM2<QStringList, std::optional<QString>>> proxiesTabControllerStateProvider{
    "proxiesTabControllerStateProvider", Lifetime::AutoDispose, [](st::Ref &ref) {
        return ref.watch(st::select(proxiesTabStateProvider, [](const models::ProxiesTabState &s) {
            QStringList names;
            for (const auto &g : s.groups)
                names << g.name;
            return models::VM2<QStringList, std::optional<QString>>{names, s.currentGroupName};
        }));
    }};
const st::ComputedFamily<std::optional<QString>, QString> proxyNameProvider{
    "proxyNameProvider", Lifetime::AutoDispose, [](st::Ref &ref, const QString &groupName) {
        return ref.watch(
            st::select(selectedMapProvider, [groupName](const models::StringMap &m) { return m.value(groupName); }));
    }};
const st::ComputedFamily<std::optional<QString>, QString> selectedProxyNameProvider{
    "selectedProxyNameProvider", Lifetime::AutoDispose, [](st::Ref &ref, const QString &groupName) {
        const auto stored = ref.watch(proxyNameProvider(groupName));
        const auto group = ref.watch(st::select(groupsProvider, [groupName](const QList<models::Group> &groups) {
            return models::GroupsExt::getGroup(groups, groupName);
        }));
        if (!group)
            return std::optional<QString>{};
        return std::optional<QString>{models::GroupExt::getCurrentSelectedName(*group, stored.value_or(QString()))};
    }};
const st::ComputedFamily<models::SelectedProxyState, QString> realSelectedProxyStateProvider{
    "realSelectedProxyStateProvider", Lifetime::AutoDispose, realSelectedProxyState};
const st::ComputedFamily<QString, std::optional<QString>> realTestUrlProvider{
    "realTestUrlProvider", Lifetime::AutoDispose, [](st::Ref &ref, const std::optional<QString> &url) {
        return common::StringNullExt::takeFirstValid(
            url, {ref.watch(st::select(appSettingProvider, &models::AppSettingProps::testUrl))});
    }};
const st::ComputedFamily<std::optional<qint64>, DelayArg> delayProvider{"delayProvider", Lifetime::AutoDispose,
                                                                       delay};
const st::ComputedFamily<QString, models::Proxy> proxyDescProvider{"proxyDescProvider", Lifetime::AutoDispose,
                                                                  proxyDesc};
const st::Computed<models::VM3<bool, qint64, models::ProxiesSortType>> needUpdateGroupsProvider{
    "needUpdateGroupsProvider", Lifetime::AutoDispose, [](st::Ref &ref) {
        return models::VM3<bool, qint64, models::ProxiesSortType>{
            ref.watch(st::select(currentPageLabelProvider,
                                 [](models::PageLabel l) { return l == models::PageLabel::proxies; })),
            ref.watch(sortNumProvider),
            ref.watch(st::select(proxiesStyleSettingProvider, &models::ProxiesStyleProps::sortType))};
    }};

} // namespace quorvel::providers

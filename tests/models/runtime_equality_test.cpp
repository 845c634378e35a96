// The value equality every record shares: a record equals its copy with the
// same hash, and a change of any single field (one mutation per field, so a
// field left out of equality is caught) makes it unequal.
#include "models/clash_config.h"
#include "models/core_protocol.h"
#include "models/runtime.h"
#include "models/traffic_show.h"
#include "models/view_state.h"

#include "common/ids/fixed_list.h"

#include <gtest/gtest.h>

#include <vector>

using namespace quorvel::models;

namespace {

// A plain function pointer: a std::function per mutation made this file one of
// the slowest of the build to compile.
template <typename R>
using Mutation = void (*)(R &);

#define M(expr) [](auto &r) { r.expr; }

const QString kX = QStringLiteral("x");

template <typename R>
void checkRecord(const char *name, const R &base, const std::vector<Mutation<R>> &mutations)
{
    SCOPED_TRACE(name);
    constexpr std::size_t fieldCount = std::tuple_size_v<decltype(base.fields())>;
    ASSERT_EQ(mutations.size(), fieldCount) << "one mutation per field";
    const R copy = base;
    EXPECT_TRUE(copy == base);
    EXPECT_EQ(qHash(copy), qHash(base));
    for (std::size_t i = 0; i < mutations.size(); ++i) {
        R changed = base;
        mutations[i](changed);
        EXPECT_FALSE(changed == base) << "field " << i;
        EXPECT_FALSE(base == changed) << "field " << i;
    }
}

Group sampleGroup()
{
    Group g;
    g.name = QStringLiteral("G");
    g.all = {Proxy{QStringLiteral("A"), QStringLiteral("ss"), std::nullopt}};
    return g;
}

TEST(RecordEquality, ProtocolFamily)
{
    checkRecord<Action>("Action", Action{}, {M(method = ActionMethod::crash), M(data = Json(1)), M(id = kX)});
    checkRecord<ActionResult>("ActionResult", ActionResult{},
                              {M(method = ActionMethod::crash), M(data = Json::array()), M(id = QString()),
                               M(code = ResultType::error)});
    checkRecord<CoreEvent>("CoreEvent", CoreEvent{}, {M(type = CoreEventType::crash), M(data = Json(kX.toStdString()))});
    checkRecord<SetupParams>("SetupParams", SetupParams{},
                             {M(selectedMap.insert(kX, kX)), M(testUrl = kX)});
    checkRecord<UpdateParams>("UpdateParams", UpdateParams{},
                              {M(tun.routeAddress.append(kX)), M(mixedPort = 1), M(allowLan = true),
                               M(findProcessMode = FindProcessMode::off), M(mode = Mode::direct),
                               M(logLevel = LogLevel::debug), M(ipv6 = true), M(tcpConcurrent = false),
                               M(externalController = ExternalControllerStatus::open), M(unifiedDelay = false)});
    checkRecord<InitParams>("InitParams", InitParams{}, {M(homeDir = kX), M(version = 1)});
    checkRecord<ChangeProxyParams>("ChangeProxyParams", ChangeProxyParams{}, {M(groupName = kX), M(proxyName = kX)});
    checkRecord<UpdateGeoDataParams>("UpdateGeoDataParams", UpdateGeoDataParams{}, {M(geoType = kX), M(geoName = kX)});
    checkRecord<Result<Json>>("Result", Result<Json>::success(Json::array({1, 2})),
                              {M(data = Json::array({2, 1})), M(type = ResultType::error), M(message = kX)});
}

TEST(RecordEquality, RuntimeFamily)
{
    checkRecord<Group>("Group", sampleGroup(),
                       {M(type = GroupType::Relay), M(all[0].now = kX), M(now = kX), M(hidden = false),
                        M(testUrl = kX), M(icon = kX), M(name = kX)});
    checkRecord<ProxiesData>("ProxiesData", ProxiesData{}, {M(proxies.insert(kX, Json())), M(all.append(kX))});
    checkRecord<Metadata>("Metadata", Metadata{},
                          {M(uid = 1), M(network = kX), M(sourceIP = kX), M(sourcePort = kX), M(destinationIP = kX),
                           M(destinationPort = kX), M(host = kX), M(dnsMode = DnsMode::normal), M(process = kX),
                           M(processPath = kX), M(remoteDestination = kX), M(sourceGeoIP.append(kX)),
                           M(destinationGeoIP.append(kX)), M(destinationIPASN = kX), M(sourceIPASN = kX),
                           M(specialRules = kX), M(specialProxy = kX)});
    checkRecord<TrackerInfo>("TrackerInfo", TrackerInfo{},
                             {M(id = kX), M(upload = 1), M(download = 1),
                              M(start = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)), M(metadata.uid = 2),
                              M(chains.append(kX)), M(rule = kX), M(rulePayload = kX), M(downloadSpeed = 0),
                              M(uploadSpeed = 0)});
    checkRecord<Traffic>("Traffic", Traffic{}, {M(up = 0.5), M(down = qint64(3))});
    checkRecord<Delay>("Delay", Delay{}, {M(name = kX), M(url = kX), M(value = 0)});
    checkRecord<ExternalProvider>("ExternalProvider", ExternalProvider{},
                                  {M(name = kX), M(type = kX), M(path = kX), M(count = 1),
                                   M(subscriptionInfo = SubscriptionInfo{}), M(vehicleType = kX),
                                   M(updateAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC))});
    checkRecord<Log>("Log", Log{}, {M(logLevel = LogLevel::error), M(payload = kX), M(dateTime = kX)});
    checkRecord<FileInfo>("FileInfo", FileInfo{}, {M(size = 1), M(lastModified = QDateTime::fromMSecsSinceEpoch(0))});
    checkRecord<TrafficShow>("TrafficShow", TrafficShow{}, {M(value = kX), M(unit = kX)});
    checkRecord<DelayState>("DelayState", DelayState{}, {M(delay = -1), M(group = true)});
    checkRecord<UpdatingMessage>("UpdatingMessage", UpdatingMessage{}, {M(label = kX), M(message = kX)});
    checkRecord<IpInfo>("IpInfo", IpInfo{}, {M(ip = kX), M(countryCode = kX)});
    checkRecord<Field>("Field", Field{}, {M(label = kX), M(value = kX), M(validator = Field::Validator())});
    checkRecord<IconButtonData>("IconButtonData", IconButtonData{}, {M(icon = kX), M(onPressed = [] {})});
    checkRecord<CommonMessage>("CommonMessage", CommonMessage{},
                               {M(id = kX), M(text = kX), M(duration = std::chrono::seconds(1)),
                                M(actionState = MessageActionState{})});
}

TEST(RecordEquality, ContentFamily)
{
    checkRecord<Proxy>("Proxy", Proxy{}, {M(name = kX), M(type = kX), M(now = kX)});
    checkRecord<Rule>("Rule", Rule::init(),
                      {M(id = 1), M(ruleAction = RuleAction::MATCH), M(content = kX), M(ruleTarget = std::nullopt),
                       M(ruleProvider = kX), M(subRule = kX), M(noResolve = true), M(src = true), M(order = kX)});
    checkRecord<ProxyGroup>(
        "ProxyGroup", ProxyGroup{},
        {M(profileId = 1), M(id = 1), M(name = kX), M(type = GroupType::Relay), M(proxies = QStringList()),
         M(use = QStringList()), M(interval = 1), M(lazy = true), M(disableUDP = true), M(url = kX), M(timeout = 1),
         M(maxFailedTimes = 1), M(filter = kX), M(excludeFilter = kX), M(excludeType = kX), M(expectedStatus = kX),
         M(includeAll = true), M(includeAllProxies = true), M(includeAllProviders = true), M(hidden = true),
         M(icon = kX), M(order = kX)});
    checkRecord<ClashConfig>("ClashConfig", ClashConfig{},
                             {M(proxyGroups.append(ProxyGroup{})), M(rules.append(Rule::init())),
                              M(proxies.append(Proxy{})), M(proxyProviders.append(kX)), M(ruleProviders.append(kX)),
                              M(subRules.append(kX)), M(proxyTypeMap.insert(kX, kX))});
    checkRecord<CustomOverwriteDate>("CustomOverwriteDate", CustomOverwriteDate{},
                                     {M(proxies.append(Proxy{})), M(proxyGroups.append(ProxyGroup{})),
                                      M(proxyProviders.insert(kX)), M(ruleTargets.insert(kX)),
                                      M(subRules.insert(kX))});
}

TEST(RecordEquality, ViewFamily)
{
    checkRecord<SetupState>("SetupState", SetupState{},
                            {M(profileId = 1), M(profileLastUpdateDate = 1), M(overwriteType = OverwriteType::custom),
                             M(rules.append(Rule::init())), M(proxyGroups.append(ProxyGroup{})),
                             M(addedRules.append(Rule::init())), M(script = Script{}), M(overrideDns = true),
                             M(dns.fallbackFilter.geoip = !r.dns.fallbackFilter.geoip)});
    checkRecord<MakeRealProfileState>(
        "MakeRealProfileState", MakeRealProfileState{},
        {M(profilesPath = kX), M(profileId = 1), M(rawConfig["a"] = 1), M(realPatchConfig.mixedPort = 1),
         M(overrideDns = true), M(appendSystemDns = true), M(proxyGroups.append(ProxyGroup{})),
         M(rules.append(Rule::init())), M(addedRules.append(Rule::init())), M(defaultUA = kX)});
    checkRecord<ComputeGroupsState>("ComputeGroupsState", ComputeGroupsState{},
                                    {M(proxiesData.all.append(kX)), M(sortType = ProxiesSortType::name),
                                     M(delayMap.insert(kX, {})), M(selectedMap.insert(kX, kX)),
                                     M(defaultTestUrl = kX)});
    checkRecord<ProfilesState>("ProfilesState", ProfilesState{},
                               {M(profiles.append(Profile{})), M(currentProfileId = 1), M(columns = 2)});
    checkRecord<TrayState>("TrayState", TrayState{},
                           {M(mode = Mode::global), M(port = 1), M(autoLaunch = true), M(systemProxy = true),
                            M(tunEnable = true), M(isStart = true), M(locale = kX), M(brightness = Brightness::dark),
                            M(groups.append(Group{})), M(selectedMap.insert(kX, kX)), M(showTrayTitle = true)});
    checkRecord<ProxyState>("ProxyState", ProxyState{},
                            {M(isStart = true), M(systemProxy = true), M(bassDomain.append(kX)), M(port = 1)});
    checkRecord<NavigationItem>("NavigationItem", NavigationItem{},
                                {M(icon = kX), M(label = PageLabel::logs), M(description = kX),
                                 M(builder = [] { return QUrl(); }), M(keep = false), M(path = kX),
                                 M(modes.append(NavigationItemMode::more))});
    checkRecord<NavigationState>("NavigationState", NavigationState{},
                                 {M(pageLabel = PageLabel::logs), M(navigationItems.append(NavigationItem{})),
                                  M(viewMode = ViewMode::desktop), M(locale = kX), M(currentIndex = 1)});
    checkRecord<NavigationItemsState>("NavigationItemsState", NavigationItemsState{},
                                      {M(value.append(NavigationItem{}))});
    checkRecord<MoreToolsSelectorState>("MoreToolsSelectorState", MoreToolsSelectorState{},
                                        {M(navigationItems.append(NavigationItem{}))});
    checkRecord<GroupsState>("GroupsState", GroupsState{}, {M(value.append(Group{}))});
    checkRecord<ProxiesListState>("ProxiesListState", ProxiesListState{},
                                  {M(groups.append(Group{})), M(currentUnfoldSet.insert(kX)),
                                   M(proxyCardType = ProxyCardType::min), M(columns = 1)});
    checkRecord<ProxiesTabState>("ProxiesTabState", ProxiesTabState{},
                                 {M(groups.append(Group{})), M(currentGroupName = kX),
                                  M(proxyCardType = ProxyCardType::min), M(columns = 1)});
    checkRecord<ProxiesListHeaderSelectorState>("ProxiesListHeaderSelectorState", ProxiesListHeaderSelectorState{},
                                                {M(offset = 0.5), M(currentIndex = 1)});
    checkRecord<SelectedProxyState>("SelectedProxyState", SelectedProxyState{},
                                    {M(proxyName = kX), M(group = true), M(testUrl = kX)});
    checkRecord<NetworkDetectionState>("NetworkDetectionState", NetworkDetectionState{},
                                       {M(isLoading = false), M(ipInfo = IpInfo{})});
    checkRecord<AppBarSearchState>("AppBarSearchState", AppBarSearchState{},
                                   {M(onSearch = [](const QString &) {}), M(autoAddSearch = false), M(query = kX)});
    checkRecord<AppBarState>("AppBarState", AppBarState{},
                             {M(actions.append(IconButtonData{})), M(searchState = AppBarSearchState{}),
                              M(editState = Json())});
    checkRecord<LogsState>("LogsState", LogsState{},
                           {M(logs.append(Log{})), M(keywords.append(kX)), M(query = kX), M(autoScrollToEnd = false)});
    checkRecord<TrackerInfosState>("TrackerInfosState", TrackerInfosState{},
                                   {M(trackerInfos.append(TrackerInfo{})), M(keywords.append(kX)), M(query = kX),
                                    M(autoScrollToEnd = false)});
    checkRecord<AppState>(
        "AppState", AppState::initial(Brightness::light, 10),
        {M(isInit = true), M(backBlock = true), M(pageLabel = PageLabel::logs), M(packages.append(Json())),
         M(sortNum = 1), M(viewSize.width = 1), M(sideWidth = 1), M(delayMap.insert(kX, {})),
         M(groups.append(Group{})), M(checkIpNum = 1), M(brightness = Brightness::dark), M(runTime = 0),
         M(providers.append(ExternalProvider{})), M(localIp = kX),
         M(requests = ListRef<TrackerInfo>(std::make_shared<quorvel::common::FixedList<TrackerInfo>>(1000))),
         M(version = 11), M(logs = ListRef<Log>(std::make_shared<quorvel::common::FixedList<Log>>(1000))),
         M(traffics = ListRef<Traffic>(std::make_shared<quorvel::common::FixedList<Traffic>>(30))),
         M(totalTraffic.up = qint64(1)), M(realTunEnable = true), M(loading = true),
         // the desktop has no system-bar style, so nothing can change in it
         [](AppState &r) { r.coreStatus = CoreStatus::disconnected; r.systemUiOverlayStyle = {}; },
         M(coreStatus = CoreStatus::connected)});
}

#undef M

} // namespace

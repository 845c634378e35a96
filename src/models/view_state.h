// Derived values the application state, the core bridge and the screens pass
// around: inputs of background jobs, the slice of state one screen or the
// tray watches, list filters, and the start-up seed of the run-time state.
// None has a JSON form; equality decides whether watchers hear of a change.
#pragma once

#include "models/callback.h"
#include "models/clash_config.h"
#include "models/log_entry.h"
#include "models/patch_clash_config.h"
#include "models/profile.h"
#include "models/runtime.h"
#include "models/value_support.h"

#include <QUrl>

#include <memory>

namespace quorvel::common {
template <typename T>
class FixedList;
} // namespace quorvel::common

namespace quorvel::models {

// The system's light or dark appearance.
QUORVEL_ENUM_TABLE(Brightness, (light, dark))

// A bounded run-time list held by identity: two holders are equal only when
// they hold the same list object, whatever its content.
template <typename T>
class ListRef {
public:
    ListRef() = default;
    explicit ListRef(std::shared_ptr<common::FixedList<T>> list) : m_list(std::move(list)) {}

    [[nodiscard]] common::FixedList<T> *get() const { return m_list.get(); }
    [[nodiscard]] common::FixedList<T> *operator->() const { return m_list.get(); }
    [[nodiscard]] explicit operator bool() const { return bool(m_list); }

    bool operator==(const ListRef &other) const { return m_list == other.m_list; }
    friend size_t qHash(const ListRef &ref, size_t seed = 0)
    {
        return ::qHash(reinterpret_cast<quintptr>(ref.m_list.get()), seed);
    }
    [[nodiscard]] QString toString() const { return m_list ? QStringLiteral("FixedList") : QStringLiteral("null"); }

private:
    std::shared_ptr<common::FixedList<T>> m_list;
};

// Width and height of the window in logical pixels (exact comparison,
// unlike QSizeF).
struct ViewSize {
    double width = 0;
    double height = 0;

    static constexpr std::array<std::string_view, 2> kFieldNames{"width", "height"};
    [[nodiscard]] auto fields() const { return std::tie(width, height); }
    QUORVEL_VALUE_RECORD(ViewSize)
    [[nodiscard]] QString toString() const { return recordText("ViewSize", kFieldNames, fields()); }
};

// The style of the system bars. A desktop window has none to style, so this
// holds nothing; it stays a field of the start-up record.
struct SystemUiOverlayStyle {
    [[nodiscard]] auto fields() const { return std::tuple<>(); }
    QUORVEL_VALUE_RECORD(SystemUiOverlayStyle)
    [[nodiscard]] QString toString() const { return QStringLiteral("SystemUiOverlayStyle()"); }
};

using DelayMap = OrderedMap<QString, OrderedMap<QString, std::optional<qint64>>>;

// The initial values of the run-time state, built once at start-up.
struct AppState {
    bool isInit = false;
    bool backBlock = false;
    PageLabel pageLabel = PageLabel::dashboard;
    QList<Json> packages; // installed applications: always empty here
    qint64 sortNum = 0;
    ViewSize viewSize;
    double sideWidth = 0;
    DelayMap delayMap; // always empty here
    QList<Group> groups; // always empty here
    qint64 checkIpNum = 0;
    Brightness brightness = Brightness::light;
    std::optional<qint64> runTime;
    QList<ExternalProvider> providers; // always empty here
    std::optional<QString> localIp;
    ListRef<TrackerInfo> requests;
    qint64 version = 0;
    ListRef<Log> logs;
    ListRef<Traffic> traffics;
    Traffic totalTraffic;
    bool realTunEnable = false;
    bool loading = false;
    SystemUiOverlayStyle systemUiOverlayStyle;
    CoreStatus coreStatus = CoreStatus::connecting;

    static constexpr std::array<std::string_view, 23> kFieldNames{
        "isInit", "backBlock", "pageLabel", "packages", "sortNum", "viewSize", "sideWidth", "delayMap",
        "groups", "checkIpNum", "brightness", "runTime", "providers", "localIp", "requests", "version", "logs",
        "traffics", "totalTraffic", "realTunEnable", "loading", "systemUiOverlayStyle", "coreStatus"};
    [[nodiscard]] auto fields() const
    {
        return std::tie(isInit, backBlock, pageLabel, packages, sortNum, viewSize, sideWidth, delayMap, groups,
                        checkIpNum, brightness, runTime, providers, localIp, requests, version, logs, traffics,
                        totalTraffic, realTunEnable, loading, systemUiOverlayStyle, coreStatus);
    }
    QUORVEL_VALUE_RECORD(AppState)
    [[nodiscard]] QString toString() const { return recordText("AppState", kFieldNames, fields()); }

    // The start-up values: bounded lists of 1000 requests, 1000 log entries
    // and 30 traffic samples, the given brightness and system version.
    [[nodiscard]] static AppState initial(Brightness brightness, qint64 version);
};

// ---------------------------------------------------------------------------
// Navigation

// One entry of the main navigation. `builder` gives the page's QML component.
struct NavigationItem {
    QString icon;
    PageLabel label = PageLabel::dashboard;
    std::optional<QString> description; // message key of a one-line description
    Callback<QUrl()> builder;
    bool keep = true;
    std::optional<QString> path;
    QList<NavigationItemMode> modes{NavigationItemMode::mobile, NavigationItemMode::desktop};

    static constexpr std::array<std::string_view, 7> kFieldNames{"icon", "label", "description", "builder",
                                                                 "keep", "path", "modes"};
    [[nodiscard]] auto fields() const { return std::tie(icon, label, description, builder, keep, path, modes); }
    QUORVEL_VALUE_RECORD(NavigationItem)
    [[nodiscard]] QString toString() const { return recordText("NavigationItem", kFieldNames, fields()); }
};

struct NavigationItemsState {
    QList<NavigationItem> value;

    static constexpr std::array<std::string_view, 1> kFieldNames{"value"};
    [[nodiscard]] auto fields() const { return std::tie(value); }
    QUORVEL_VALUE_RECORD(NavigationItemsState)
    [[nodiscard]] QString toString() const { return recordText("NavigationItemsState", kFieldNames, fields()); }
};

struct NavigationState {
    PageLabel pageLabel = PageLabel::dashboard;
    QList<NavigationItem> navigationItems;
    ViewMode viewMode = ViewMode::mobile;
    std::optional<QString> locale;
    qint64 currentIndex = 0;

    static constexpr std::array<std::string_view, 5> kFieldNames{"pageLabel", "navigationItems", "viewMode",
                                                                 "locale", "currentIndex"};
    [[nodiscard]] auto fields() const { return std::tie(pageLabel, navigationItems, viewMode, locale, currentIndex); }
    QUORVEL_VALUE_RECORD(NavigationState)
    [[nodiscard]] QString toString() const { return recordText("NavigationState", kFieldNames, fields()); }

    // Position of the last entry whose label is the current page; 0 when none is.
    [[nodiscard]] static qint64 indexOf(const QList<NavigationItem> &items, PageLabel pageLabel);
    // A state whose currentIndex is indexOf(items, pageLabel).
    [[nodiscard]] static NavigationState make(PageLabel pageLabel, const QList<NavigationItem> &items,
                                              ViewMode viewMode, const std::optional<QString> &locale);
};

struct MoreToolsSelectorState {
    QList<NavigationItem> navigationItems;

    static constexpr std::array<std::string_view, 1> kFieldNames{"navigationItems"};
    [[nodiscard]] auto fields() const { return std::tie(navigationItems); }
    QUORVEL_VALUE_RECORD(MoreToolsSelectorState)
    [[nodiscard]] QString toString() const { return recordText("MoreToolsSelectorState", kFieldNames, fields()); }
};

// ---------------------------------------------------------------------------
// Proxies and profiles

struct GroupsState {
    QList<Group> value;

    static constexpr std::array<std::string_view, 1> kFieldNames{"value"};
    [[nodiscard]] auto fields() const { return std::tie(value); }
    QUORVEL_VALUE_RECORD(GroupsState)
    [[nodiscard]] QString toString() const { return recordText("GroupsState", kFieldNames, fields()); }
};

// Input of the background job that turns the core's proxy data into the
// sorted group list.
struct ComputeGroupsState {
    ProxiesData proxiesData;
    ProxiesSortType sortType = ProxiesSortType::none;
    DelayMap delayMap; // test URL to proxy name to delay
    StringMap selectedMap;
    QString defaultTestUrl;

    static constexpr std::array<std::string_view, 5> kFieldNames{"proxiesData", "sortType", "delayMap",
                                                                 "selectedMap", "defaultTestUrl"};
    [[nodiscard]] auto fields() const { return std::tie(proxiesData, sortType, delayMap, selectedMap, defaultTestUrl); }
    QUORVEL_VALUE_RECORD(ComputeGroupsState)
    [[nodiscard]] QString toString() const { return recordText("ComputeGroupsState", kFieldNames, fields()); }
};

// Where a selection finally leads when it names a group.
struct SelectedProxyState {
    QString proxyName;
    bool group = false;
    std::optional<QString> testUrl;

    static constexpr std::array<std::string_view, 3> kFieldNames{"proxyName", "group", "testUrl"};
    [[nodiscard]] auto fields() const { return std::tie(proxyName, group, testUrl); }
    QUORVEL_VALUE_RECORD(SelectedProxyState)
    [[nodiscard]] QString toString() const { return recordText("SelectedProxyState", kFieldNames, fields()); }
};

struct ProxiesListState {
    QList<Group> groups;
    StringSet currentUnfoldSet;
    ProxyCardType proxyCardType = ProxyCardType::expand;
    qint64 columns = 0;

    static constexpr std::array<std::string_view, 4> kFieldNames{"groups", "currentUnfoldSet", "proxyCardType",
                                                                 "columns"};
    [[nodiscard]] auto fields() const { return std::tie(groups, currentUnfoldSet, proxyCardType, columns); }
    QUORVEL_VALUE_RECORD(ProxiesListState)
    [[nodiscard]] QString toString() const { return recordText("ProxiesListState", kFieldNames, fields()); }
};

struct ProxiesTabState {
    QList<Group> groups;
    std::optional<QString> currentGroupName;
    ProxyCardType proxyCardType = ProxyCardType::expand;
    qint64 columns = 0;

    static constexpr std::array<std::string_view, 4> kFieldNames{"groups", "currentGroupName", "proxyCardType",
                                                                 "columns"};
    [[nodiscard]] auto fields() const { return std::tie(groups, currentGroupName, proxyCardType, columns); }
    QUORVEL_VALUE_RECORD(ProxiesTabState)
    [[nodiscard]] QString toString() const { return recordText("ProxiesTabState", kFieldNames, fields()); }
};

struct ProxiesListHeaderSelectorState {
    double offset = 0;
    qint64 currentIndex = 0;

    static constexpr std::array<std::string_view, 2> kFieldNames{"offset", "currentIndex"};
    [[nodiscard]] auto fields() const { return std::tie(offset, currentIndex); }
    QUORVEL_VALUE_RECORD(ProxiesListHeaderSelectorState)
    [[nodiscard]] QString toString() const
    {
        return recordText("ProxiesListHeaderSelectorState", kFieldNames, fields());
    }
};

struct ProfilesState {
    QList<Profile> profiles;
    std::optional<qint64> currentProfileId;
    qint64 columns = 0;

    static constexpr std::array<std::string_view, 3> kFieldNames{"profiles", "currentProfileId", "columns"};
    [[nodiscard]] auto fields() const { return std::tie(profiles, currentProfileId, columns); }
    QUORVEL_VALUE_RECORD(ProfilesState)
    [[nodiscard]] QString toString() const { return recordText("ProfilesState", kFieldNames, fields()); }
};

// What applying a profile depends on.
struct SetupState {
    std::optional<qint64> profileId;
    std::optional<qint64> profileLastUpdateDate; // milliseconds since the epoch
    OverwriteType overwriteType = OverwriteType::standard;
    QList<Rule> rules;
    QList<ProxyGroup> proxyGroups;
    QList<Rule> addedRules;
    std::optional<Script> script;
    bool overrideDns = false;
    Dns dns;

    static constexpr std::array<std::string_view, 9> kFieldNames{
        "profileId", "profileLastUpdateDate", "overwriteType", "rules", "proxyGroups", "addedRules", "script",
        "overrideDns", "dns"};
    [[nodiscard]] auto fields() const
    {
        return std::tie(profileId, profileLastUpdateDate, overwriteType, rules, proxyGroups, addedRules, script,
                        overrideDns, dns);
    }
    QUORVEL_VALUE_RECORD(SetupState)
    [[nodiscard]] QString toString() const { return recordText("SetupState", kFieldNames, fields()); }
};

// Input of the background job that builds the core's final configuration.
struct MakeRealProfileState {
    QString profilesPath;
    qint64 profileId = 0;
    Json rawConfig = Json::object(); // the profile's parsed configuration
    PatchClashConfig realPatchConfig;
    bool overrideDns = false;
    bool appendSystemDns = false;
    QList<ProxyGroup> proxyGroups;
    QList<Rule> rules;
    QList<Rule> addedRules;
    QString defaultUA;

    static constexpr std::array<std::string_view, 10> kFieldNames{
        "profilesPath", "profileId", "rawConfig", "realPatchConfig", "overrideDns", "appendSystemDns",
        "proxyGroups", "rules", "addedRules", "defaultUA"};
    [[nodiscard]] auto fields() const
    {
        return std::tie(profilesPath, profileId, rawConfig, realPatchConfig, overrideDns, appendSystemDns,
                        proxyGroups, rules, addedRules, defaultUA);
    }
    QUORVEL_VALUE_RECORD(MakeRealProfileState)
    // The raw configuration holds the proxies' servers and passwords, so the
    // text form names only its top-level keys.
    [[nodiscard]] QString toString() const;
};

// ---------------------------------------------------------------------------
// Tray, proxy and network

struct TrayState {
    Mode mode = Mode::rule;
    qint64 port = 0;
    bool autoLaunch = false;
    bool systemProxy = false;
    bool tunEnable = false;
    bool isStart = false;
    std::optional<QString> locale;
    Brightness brightness = Brightness::light;
    QList<Group> groups;
    StringMap selectedMap;
    bool showTrayTitle = false;

    static constexpr std::array<std::string_view, 11> kFieldNames{
        "mode", "port", "autoLaunch", "systemProxy", "tunEnable", "isStart", "locale", "brightness", "groups",
        "selectedMap", "showTrayTitle"};
    [[nodiscard]] auto fields() const
    {
        return std::tie(mode, port, autoLaunch, systemProxy, tunEnable, isStart, locale, brightness, groups,
                        selectedMap, showTrayTitle);
    }
    QUORVEL_VALUE_RECORD(TrayState)
    [[nodiscard]] QString toString() const { return recordText("TrayState", kFieldNames, fields()); }
};

struct ProxyState {
    bool isStart = false;
    bool systemProxy = false;
    QStringList bassDomain; // the bypass list
    qint64 port = 0;

    static constexpr std::array<std::string_view, 4> kFieldNames{"isStart", "systemProxy", "bassDomain", "port"};
    [[nodiscard]] auto fields() const { return std::tie(isStart, systemProxy, bassDomain, port); }
    QUORVEL_VALUE_RECORD(ProxyState)
    [[nodiscard]] QString toString() const { return recordText("ProxyState", kFieldNames, fields()); }
};

// The public-IP check; it starts as loading with no result.
struct NetworkDetectionState {
    bool isLoading = true;
    std::optional<IpInfo> ipInfo;

    static constexpr std::array<std::string_view, 2> kFieldNames{"isLoading", "ipInfo"};
    [[nodiscard]] auto fields() const { return std::tie(isLoading, ipInfo); }
    QUORVEL_VALUE_RECORD(NetworkDetectionState)
    [[nodiscard]] QString toString() const { return recordText("NetworkDetectionState", kFieldNames, fields()); }
};

// ---------------------------------------------------------------------------
// App bar

struct AppBarSearchState {
    Callback<void(const QString &)> onSearch;
    bool autoAddSearch = true;
    std::optional<QString> query; // none while not searching; "" when searching starts

    static constexpr std::array<std::string_view, 3> kFieldNames{"onSearch", "autoAddSearch", "query"};
    [[nodiscard]] auto fields() const { return std::tie(onSearch, autoAddSearch, query); }
    QUORVEL_VALUE_RECORD(AppBarSearchState)
    [[nodiscard]] QString toString() const { return recordText("AppBarSearchState", kFieldNames, fields()); }
};

struct AppBarState {
    QList<IconButtonData> actions; // always empty here
    std::optional<AppBarSearchState> searchState;
    std::optional<Json> editState; // never set here

    static constexpr std::array<std::string_view, 3> kFieldNames{"actions", "searchState", "editState"};
    [[nodiscard]] auto fields() const { return std::tie(actions, searchState, editState); }
    QUORVEL_VALUE_RECORD(AppBarState)
    [[nodiscard]] QString toString() const { return recordText("AppBarState", kFieldNames, fields()); }
};

// ---------------------------------------------------------------------------
// List views with their filters

struct LogsState {
    QList<Log> logs;
    QStringList keywords;
    QString query;
    bool autoScrollToEnd = true;

    static constexpr std::array<std::string_view, 4> kFieldNames{"logs", "keywords", "query", "autoScrollToEnd"};
    [[nodiscard]] auto fields() const { return std::tie(logs, keywords, query, autoScrollToEnd); }
    QUORVEL_VALUE_RECORD(LogsState)
    [[nodiscard]] QString toString() const { return recordText("LogsState", kFieldNames, fields()); }
};

struct TrackerInfosState {
    QList<TrackerInfo> trackerInfos;
    QStringList keywords;
    QString query;
    bool autoScrollToEnd = true;

    static constexpr std::array<std::string_view, 4> kFieldNames{"trackerInfos", "keywords", "query",
                                                                 "autoScrollToEnd"};
    [[nodiscard]] auto fields() const { return std::tie(trackerInfos, keywords, query, autoScrollToEnd); }
    QUORVEL_VALUE_RECORD(TrackerInfosState)
    [[nodiscard]] QString toString() const { return recordText("TrackerInfosState", kFieldNames, fields()); }
};

namespace LogsStateExt {
// Entries whose level name equals every keyword and whose payload (lower
// case) or level name contains the lower-cased query; order kept.
[[nodiscard]] QList<Log> list(const LogsState &state);
} // namespace LogsStateExt

namespace TrackerInfosStateExt {
// Connections whose chains or process hold every keyword and whose network,
// host, process or joined chains contain the trimmed lower-cased query, or
// whose destination IP contains the untrimmed one; order kept.
[[nodiscard]] QList<TrackerInfo> list(const TrackerInfosState &state);
} // namespace TrackerInfosStateExt

} // namespace quorvel::models

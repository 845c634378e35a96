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
#include "models/record_fields.h"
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

    static constexpr auto kFields = std::tuple{
        field("width", &ViewSize::width),
        field("height", &ViewSize::height),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(ViewSize)
    [[nodiscard]] QString toString() const;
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

    static constexpr auto kFields = std::tuple{
        field("isInit", &AppState::isInit),
        field("backBlock", &AppState::backBlock),
        field("pageLabel", &AppState::pageLabel),
        field("packages", &AppState::packages),
        field("sortNum", &AppState::sortNum),
        field("viewSize", &AppState::viewSize),
        field("sideWidth", &AppState::sideWidth),
        field("delayMap", &AppState::delayMap),
        field("groups", &AppState::groups),
        field("checkIpNum", &AppState::checkIpNum),
        field("brightness", &AppState::brightness),
        field("runTime", &AppState::runTime),
        field("providers", &AppState::providers),
        field("localIp", &AppState::localIp),
        field("requests", &AppState::requests),
        field("version", &AppState::version),
        field("logs", &AppState::logs),
        field("traffics", &AppState::traffics),
        field("totalTraffic", &AppState::totalTraffic),
        field("realTunEnable", &AppState::realTunEnable),
        field("loading", &AppState::loading),
        field("systemUiOverlayStyle", &AppState::systemUiOverlayStyle),
        field("coreStatus", &AppState::coreStatus),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(AppState)
    [[nodiscard]] QString toString() const;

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

    static constexpr auto kFields = std::tuple{
        field("icon", &NavigationItem::icon),
        field("label", &NavigationItem::label),
        field("description", &NavigationItem::description),
        field("builder", &NavigationItem::builder),
        field("keep", &NavigationItem::keep),
        field("path", &NavigationItem::path),
        field("modes", &NavigationItem::modes),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(NavigationItem)
    [[nodiscard]] QString toString() const;
};

struct NavigationItemsState {
    QList<NavigationItem> value;

    static constexpr auto kFields = std::tuple{
        field("value", &NavigationItemsState::value),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(NavigationItemsState)
    [[nodiscard]] QString toString() const;
};

struct NavigationState {
    PageLabel pageLabel = PageLabel::dashboard;
    QList<NavigationItem> navigationItems;
    ViewMode viewMode = ViewMode::mobile;
    std::optional<QString> locale;
    qint64 currentIndex = 0;

    static constexpr auto kFields = std::tuple{
        field("pageLabel", &NavigationState::pageLabel),
        field("navigationItems", &NavigationState::navigationItems),
        field("viewMode", &NavigationState::viewMode),
        field("locale", &NavigationState::locale),
        field("currentIndex", &NavigationState::currentIndex),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(NavigationState)
    [[nodiscard]] QString toString() const;

    // Position of the last entry whose label is the current page; 0 when none is.
    [[nodiscard]] static qint64 indexOf(const QList<NavigationItem> &items, PageLabel pageLabel);
    // A state whose currentIndex is indexOf(items, pageLabel).
    [[nodiscard]] static NavigationState make(PageLabel pageLabel, const QList<NavigationItem> &items,
                                              ViewMode viewMode, const std::optional<QString> &locale);
};

struct MoreToolsSelectorState {
    QList<NavigationItem> navigationItems;

    static constexpr auto kFields = std::tuple{
        field("navigationItems", &MoreToolsSelectorState::navigationItems),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(MoreToolsSelectorState)
    [[nodiscard]] QString toString() const;
};

// ---------------------------------------------------------------------------
// Proxies and profiles

struct GroupsState {
    QList<Group> value;

    static constexpr auto kFields = std::tuple{
        field("value", &GroupsState::value),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(GroupsState)
    [[nodiscard]] QString toString() const;
};

// Input of the background job that turns the core's proxy data into the
// sorted group list.
struct ComputeGroupsState {
    ProxiesData proxiesData;
    ProxiesSortType sortType = ProxiesSortType::none;
    DelayMap delayMap; // test URL to proxy name to delay
    StringMap selectedMap;
    QString defaultTestUrl;

    static constexpr auto kFields = std::tuple{
        field("proxiesData", &ComputeGroupsState::proxiesData),
        field("sortType", &ComputeGroupsState::sortType),
        field("delayMap", &ComputeGroupsState::delayMap),
        field("selectedMap", &ComputeGroupsState::selectedMap),
        field("defaultTestUrl", &ComputeGroupsState::defaultTestUrl),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(ComputeGroupsState)
    [[nodiscard]] QString toString() const;
};

// Where a selection finally leads when it names a group.
struct SelectedProxyState {
    QString proxyName;
    bool group = false;
    std::optional<QString> testUrl;

    static constexpr auto kFields = std::tuple{
        field("proxyName", &SelectedProxyState::proxyName),
        field("group", &SelectedProxyState::group),
        field("testUrl", &SelectedProxyState::testUrl),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(SelectedProxyState)
    [[nodiscard]] QString toString() const;
};

struct ProxiesListState {
    QList<Group> groups;
    StringSet currentUnfoldSet;
    ProxyCardType proxyCardType = ProxyCardType::expand;
    qint64 columns = 0;

    static constexpr auto kFields = std::tuple{
        field("groups", &ProxiesListState::groups),
        field("currentUnfoldSet", &ProxiesListState::currentUnfoldSet),
        field("proxyCardType", &ProxiesListState::proxyCardType),
        field("columns", &ProxiesListState::columns),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(ProxiesListState)
    [[nodiscard]] QString toString() const;
};

struct ProxiesTabState {
    QList<Group> groups;
    std::optional<QString> currentGroupName;
    ProxyCardType proxyCardType = ProxyCardType::expand;
    qint64 columns = 0;

    static constexpr auto kFields = std::tuple{
        field("groups", &ProxiesTabState::groups),
        field("currentGroupName", &ProxiesTabState::currentGroupName),
        field("proxyCardType", &ProxiesTabState::proxyCardType),
        field("columns", &ProxiesTabState::columns),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(ProxiesTabState)
    [[nodiscard]] QString toString() const;
};

struct ProxiesListHeaderSelectorState {
    double offset = 0;
    qint64 currentIndex = 0;

    static constexpr auto kFields = std::tuple{
        field("offset", &ProxiesListHeaderSelectorState::offset),
        field("currentIndex", &ProxiesListHeaderSelectorState::currentIndex),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(ProxiesListHeaderSelectorState)
    [[nodiscard]] QString toString() const;
};

struct ProfilesState {
    QList<Profile> profiles;
    std::optional<qint64> currentProfileId;
    qint64 columns = 0;

    static constexpr auto kFields = std::tuple{
        field("profiles", &ProfilesState::profiles),
        field("currentProfileId", &ProfilesState::currentProfileId),
        field("columns", &ProfilesState::columns),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(ProfilesState)
    [[nodiscard]] QString toString() const;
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

    static constexpr auto kFields = std::tuple{
        field("profileId", &SetupState::profileId),
        field("profileLastUpdateDate", &SetupState::profileLastUpdateDate),
        field("overwriteType", &SetupState::overwriteType),
        field("rules", &SetupState::rules),
        field("proxyGroups", &SetupState::proxyGroups),
        field("addedRules", &SetupState::addedRules),
        field("script", &SetupState::script),
        field("overrideDns", &SetupState::overrideDns),
        field("dns", &SetupState::dns),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(SetupState)
    [[nodiscard]] QString toString() const;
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

    static constexpr auto kFields = std::tuple{
        field("profilesPath", &MakeRealProfileState::profilesPath),
        field("profileId", &MakeRealProfileState::profileId),
        field("rawConfig", &MakeRealProfileState::rawConfig),
        field("realPatchConfig", &MakeRealProfileState::realPatchConfig),
        field("overrideDns", &MakeRealProfileState::overrideDns),
        field("appendSystemDns", &MakeRealProfileState::appendSystemDns),
        field("proxyGroups", &MakeRealProfileState::proxyGroups),
        field("rules", &MakeRealProfileState::rules),
        field("addedRules", &MakeRealProfileState::addedRules),
        field("defaultUA", &MakeRealProfileState::defaultUA),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(MakeRealProfileState)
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

    static constexpr auto kFields = std::tuple{
        field("mode", &TrayState::mode),
        field("port", &TrayState::port),
        field("autoLaunch", &TrayState::autoLaunch),
        field("systemProxy", &TrayState::systemProxy),
        field("tunEnable", &TrayState::tunEnable),
        field("isStart", &TrayState::isStart),
        field("locale", &TrayState::locale),
        field("brightness", &TrayState::brightness),
        field("groups", &TrayState::groups),
        field("selectedMap", &TrayState::selectedMap),
        field("showTrayTitle", &TrayState::showTrayTitle),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(TrayState)
    [[nodiscard]] QString toString() const;
};

struct ProxyState {
    bool isStart = false;
    bool systemProxy = false;
    QStringList bassDomain; // the bypass list
    qint64 port = 0;

    static constexpr auto kFields = std::tuple{
        field("isStart", &ProxyState::isStart),
        field("systemProxy", &ProxyState::systemProxy),
        field("bassDomain", &ProxyState::bassDomain),
        field("port", &ProxyState::port),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(ProxyState)
    [[nodiscard]] QString toString() const;
};

// The public-IP check; it starts as loading with no result.
struct NetworkDetectionState {
    bool isLoading = true;
    std::optional<IpInfo> ipInfo;

    static constexpr auto kFields = std::tuple{
        field("isLoading", &NetworkDetectionState::isLoading),
        field("ipInfo", &NetworkDetectionState::ipInfo),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(NetworkDetectionState)
    [[nodiscard]] QString toString() const;
};

// ---------------------------------------------------------------------------
// App bar

struct AppBarSearchState {
    Callback<void(const QString &)> onSearch;
    bool autoAddSearch = true;
    std::optional<QString> query; // none while not searching; "" when searching starts

    static constexpr auto kFields = std::tuple{
        field("onSearch", &AppBarSearchState::onSearch),
        field("autoAddSearch", &AppBarSearchState::autoAddSearch),
        field("query", &AppBarSearchState::query),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(AppBarSearchState)
    [[nodiscard]] QString toString() const;
};

struct AppBarState {
    QList<IconButtonData> actions; // always empty here
    std::optional<AppBarSearchState> searchState;
    std::optional<Json> editState; // never set here

    static constexpr auto kFields = std::tuple{
        field("actions", &AppBarState::actions),
        field("searchState", &AppBarState::searchState),
        field("editState", &AppBarState::editState),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(AppBarState)
    [[nodiscard]] QString toString() const;
};

// ---------------------------------------------------------------------------
// List views with their filters

struct LogsState {
    QList<Log> logs;
    QStringList keywords;
    QString query;
    bool autoScrollToEnd = true;

    static constexpr auto kFields = std::tuple{
        field("logs", &LogsState::logs),
        field("keywords", &LogsState::keywords),
        field("query", &LogsState::query),
        field("autoScrollToEnd", &LogsState::autoScrollToEnd),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(LogsState)
    [[nodiscard]] QString toString() const;
};

struct TrackerInfosState {
    QList<TrackerInfo> trackerInfos;
    QStringList keywords;
    QString query;
    bool autoScrollToEnd = true;

    static constexpr auto kFields = std::tuple{
        field("trackerInfos", &TrackerInfosState::trackerInfos),
        field("keywords", &TrackerInfosState::keywords),
        field("query", &TrackerInfosState::query),
        field("autoScrollToEnd", &TrackerInfosState::autoScrollToEnd),
    };
    QUORVEL_FIELD_RECORD_OUT_OF_LINE(TrackerInfosState)
    [[nodiscard]] QString toString() const;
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

#include "models/view_state.h"

// Header-only: the bounded lists of the start-up state are made here, so the
// data model needs no link to the services library.
#include "common/ids/fixed_list.h"

namespace quorvel::models {

AppState AppState::initial(Brightness brightness, qint64 version)
{
    AppState state;
    state.brightness = brightness;
    state.version = version;
    state.requests = ListRef<TrackerInfo>(std::make_shared<common::FixedList<TrackerInfo>>(1000));
    state.logs = ListRef<Log>(std::make_shared<common::FixedList<Log>>(1000));
    state.traffics = ListRef<Traffic>(std::make_shared<common::FixedList<Traffic>>(30));
    return state;
}

qint64 NavigationState::indexOf(const QList<NavigationItem> &items, PageLabel pageLabel)
{
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (items[i].label == pageLabel)
            return i;
    }
    return 0;
}

NavigationState NavigationState::make(PageLabel pageLabel, const QList<NavigationItem> &items, ViewMode viewMode,
                                      const std::optional<QString> &locale)
{
    NavigationState state;
    state.pageLabel = pageLabel;
    state.navigationItems = items;
    state.viewMode = viewMode;
    state.locale = locale;
    state.currentIndex = indexOf(items, pageLabel);
    return state;
}

QString MakeRealProfileState::toString() const
{
    QStringList keys;
    if (rawConfig.is_object()) {
        for (auto it = rawConfig.begin(); it != rawConfig.end(); ++it)
            keys.append(QString::fromStdString(it.key()) + QStringLiteral(": …"));
    }
    return RecordText("MakeRealProfileState")
        .add("profilesPath", profilesPath)
        .add("profileId", profileId)
        .addText("rawConfig", QLatin1Char('{') + keys.join(QLatin1String(", ")) + QLatin1Char('}'))
        .add("realPatchConfig", realPatchConfig)
        .add("overrideDns", overrideDns)
        .add("appendSystemDns", appendSystemDns)
        .add("proxyGroups", proxyGroups)
        .add("rules", rules)
        .add("addedRules", addedRules)
        .add("defaultUA", defaultUA)
        .str();
}

namespace LogsStateExt {

QList<Log> list(const LogsState &state)
{
    const QString q = state.query.toLower();
    QList<Log> out;
    for (const Log &log : state.logs) {
        const QString level = enumNameQ(log.logLevel);
        bool keywordsHold = true;
        for (const QString &keyword : state.keywords) {
            if (keyword != level) {
                keywordsHold = false;
                break;
            }
        }
        if (keywordsHold && (log.payload.toLower().contains(q) || level.contains(q)))
            out.append(log);
    }
    return out;
}

} // namespace LogsStateExt

namespace TrackerInfosStateExt {

QList<TrackerInfo> list(const TrackerInfosState &state)
{
    // Nothing to filter by lets every row through: hand the list over shared
    // rather than copying a thousand records on every poll.
    if (state.keywords.isEmpty() && state.query.trimmed().isEmpty())
        return state.trackerInfos;
    const QString untrimmed = state.query.toLower();
    const QString q = untrimmed.trimmed();
    QList<TrackerInfo> out;
    out.reserve(state.trackerInfos.size());
    for (const TrackerInfo &info : state.trackerInfos) {
        const Metadata &m = info.metadata;
        bool keywordsHold = true;
        for (const QString &keyword : state.keywords) {
            if (!info.chains.contains(keyword) && keyword != m.process) {
                keywordsHold = false;
                break;
            }
        }
        if (!keywordsHold)
            continue;
        if (m.network.toLower().contains(q) || m.host.toLower().contains(q)
            || m.destinationIP.toLower().contains(untrimmed) || m.process.toLower().contains(q)
            || info.chains.join(QString()).toLower().contains(q))
            out.append(info);
    }
    return out;
}

} // namespace TrackerInfosStateExt

QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(ViewSize)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(AppState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(NavigationItem)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(NavigationItemsState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(NavigationState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(MoreToolsSelectorState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(GroupsState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(ComputeGroupsState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(SelectedProxyState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(ProxiesListState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(ProxiesTabState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(ProxiesListHeaderSelectorState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(ProfilesState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(SetupState)
QUORVEL_FIELD_RECORD_DEFINITIONS(MakeRealProfileState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(TrayState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(ProxyState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(NetworkDetectionState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(AppBarSearchState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(AppBarState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(LogsState)
QUORVEL_FIELD_RECORD_DEFINITIONS_WITH_TEXT(TrackerInfosState)

} // namespace quorvel::models

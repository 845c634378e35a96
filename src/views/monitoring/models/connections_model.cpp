#include "views/monitoring/models/connections_model.h"

#include "models/display_texts.h"
#include "models/traffic_show.h"
#include "views/monitoring/monitoring_rules.h"

namespace quorvel::monitoring {

namespace {
QString connectionTraffic(const models::TrackerInfo &info)
{
    using models::NumExt::traffic;
    using models::TrafficShowExt::show;
    return show(traffic(double(info.upload))) + QStringLiteral(" ↑ ") + show(traffic(double(info.download)))
        + QStringLiteral(" ↓");
}
} // namespace

QHash<int, QByteArray> ConnectionsModel::roleNames() const
{
    return {
        {IdRole, "connectionId"}, {DescRole, "desc"},   {ProcessRole, "process"},
        {TrafficRole, "traffic"}, {StartRole, "start"}, {ChainsRole, "chains"},
    };
}

QVariant ConnectionsModel::roleData(const models::TrackerInfo &info, int role) const
{
    switch (role) {
    case IdRole: return info.id;
    case DescRole: return models::TrackerInfoExt::desc(info);
    case ProcessRole: return models::TrackerInfoExt::progressText(info);
    case TrafficRole: return connectionTraffic(info);
    case StartRole: return info.start;
    case ChainsRole: return info.chains;
    default: return {};
    }
}

QVariantMap ConnectionsModel::detailOf(const QString &id) const
{
    const int row = rowOfKey(id);
    if (row < 0) {
        return {};
    }
    const models::TrackerInfo &info = itemAt(row);
    QVariantList lines;
    for (const DetailLine &line : detailLines(info)) {
        lines.append(QVariantMap{{QStringLiteral("labelKey"), line.labelKey}, {QStringLiteral("value"), line.value}});
    }
    return {{QStringLiteral("lines"), lines}, {QStringLiteral("chains"), info.chains}};
}

// Polls mostly change the traffic counters; comparing fields avoids building
// every role's text twice for each of a thousand rows.
QList<int> ConnectionsModel::changedRoles(const models::TrackerInfo &before, const models::TrackerInfo &after) const
{
    QList<int> roles;
    const auto &a = before.metadata;
    const auto &b = after.metadata;
    if (a.network != b.network || a.host != b.host || a.destinationIP != b.destinationIP
        || a.destinationPort != b.destinationPort) {
        roles.append(DescRole);
    }
    if (a.process != b.process || a.uid != b.uid) {
        roles.append(ProcessRole);
    }
    if (before.upload != after.upload || before.download != after.download) {
        roles.append(TrafficRole);
    }
    if (before.start != after.start) {
        roles.append(StartRole);
    }
    if (before.chains != after.chains) {
        roles.append(ChainsRole);
    }
    return roles;
}

} // namespace quorvel::monitoring

#include "moc_connections_model.cpp"

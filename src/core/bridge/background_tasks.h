#pragma once
// Work that may be large, run off the UI thread: the sorted group list built from the
// core's proxies answer, the scan for leftover profile and script files, and the text
// of a log export. The selection and delay rules also serve single lookups on the UI
// thread.
#include "core/bridge/runtime_records.h"
#include "enum/enums.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace quorvel::core {

// Test URL -> proxy name -> delay in ms (none: no usable value).
using models::DelayMap;
// Group name -> the proxy the user chose in it.
using SelectedMap = models::StringMap;

// Input of the group build. The proxies answer is held as JSON with a hash lookup
// rather than the data model's ordered map, whose linear lookups would make a
// profile of 10,000 proxies quadratic.
struct ComputeGroupsState
{
    ProxiesData proxiesData;
    models::ProxiesSortType sortType = models::ProxiesSortType::none;
    DelayMap delayMap;
    SelectedMap selectedMap;
    QString defaultTestUrl;
};

// Synchronous forms; the *Task functions run them in a worker.
[[nodiscard]] QList<Group> toGroups(const ComputeGroupsState &state);
[[nodiscard]] QList<Group> computeSort(const QString &defaultTestUrl, const DelayMap &delayMap,
                                             QList<Group> groups, const SelectedMap &selectedMap,
                                             models::ProxiesSortType sortType);
[[nodiscard]] DelayState computeProxyDelayState(const DelayMap &delayMap, const QList<Group> &groups,
                                                const QString &proxyName, const SelectedMap &selectedMap,
                                                const QString &testUrl);
[[nodiscard]] SelectedProxyState computeRealSelectedProxyState(const QString &proxyName, const QList<Group> &groups,
                                                               const SelectedMap &selectedMap);

struct LeftoverScanInput
{
    QString homeDir;
    QSet<qint64> profileIds;
    QSet<qint64> scriptIds;
};
// Paths of the files and folders of deleted profiles and scripts. Throws
// std::runtime_error when a folder that exists cannot be listed.
[[nodiscard]] QStringList scanLeftovers(const LeftoverScanInput &input);
[[nodiscard]] QString encodeLogs(const QList<Log> &logs);

QCoro::Task<QList<Group>> toGroupsTask(ComputeGroupsState state);
QCoro::Task<QStringList> shakingProfileTask(LeftoverScanInput input);
QCoro::Task<QString> encodeLogsTask(QList<Log> logs);

} // namespace quorvel::core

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
using DelayMap = QHash<QString, QHash<QString, std::optional<int>>>;
// Group name -> the proxy the user chose in it.
using SelectedMap = QHash<QString, QString>;

struct ComputeGroupsState
{
    ProxiesData proxiesData;
    models::ProxiesSortType sortType = models::ProxiesSortType::none;
    DelayMap delayMap;
    SelectedMap selectedMap;
    QString defaultTestUrl;
};

struct SelectedProxyState
{
    QString proxyName;
    bool group = false;
    std::optional<QString> testUrl;
    bool operator==(const SelectedProxyState &) const = default;
};

struct DelayState
{
    int delay = 0;
    bool group = false;
    bool operator==(const DelayState &) const = default;
    // Negative when this state sorts first: measured delays ascending, then untested
    // (0), then failed (negative, ascending); at equal delay a group comes first.
    [[nodiscard]] int compareTo(const DelayState &other) const;
};

// Synchronous forms; the *Task functions run them in a worker.
[[nodiscard]] std::vector<Group> toGroups(const ComputeGroupsState &state);
[[nodiscard]] std::vector<Group> computeSort(const QString &defaultTestUrl, const DelayMap &delayMap,
                                             std::vector<Group> groups, const SelectedMap &selectedMap,
                                             models::ProxiesSortType sortType);
[[nodiscard]] DelayState computeProxyDelayState(const DelayMap &delayMap, const std::vector<Group> &groups,
                                                const QString &proxyName, const SelectedMap &selectedMap,
                                                const QString &testUrl);
[[nodiscard]] SelectedProxyState computeRealSelectedProxyState(const QString &proxyName, const std::vector<Group> &groups,
                                                               const SelectedMap &selectedMap);
[[nodiscard]] const Group *findGroup(const std::vector<Group> &groups, const QString &name);

struct LeftoverScanInput
{
    QString homeDir;
    QSet<qint64> profileIds;
    QSet<qint64> scriptIds;
};
// Paths of the files and folders of deleted profiles and scripts. Throws
// std::runtime_error when a folder that exists cannot be listed.
[[nodiscard]] QStringList scanLeftovers(const LeftoverScanInput &input);
[[nodiscard]] QString encodeLogs(const std::vector<Log> &logs);

QCoro::Task<std::vector<Group>> toGroupsTask(ComputeGroupsState state);
QCoro::Task<QStringList> shakingProfileTask(LeftoverScanInput input);
QCoro::Task<QString> encodeLogsTask(std::vector<Log> logs);

} // namespace quorvel::core

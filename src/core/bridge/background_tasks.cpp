#include "core/bridge/background_tasks.h"

#include "common/worker_task.h"

#include <QCoroFuture>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <stdexcept>

namespace quorvel::core {

namespace {
bool isGroupType(const std::string &type)
{
    return type == "Selector" || type == "URLTest" || type == "Fallback" || type == "LoadBalance" || type == "Relay";
}

QString takeFirstValid(const std::optional<QString> &first, const QString &fallback)
{
    if (first && !first->trimmed().isEmpty())
        return *first;
    return fallback;
}

} // namespace

const Group *findGroup(const QList<Group> &groups, const QString &name)
{
    for (const auto &group : groups) {
        if (group.name == name)
            return &group;
    }
    return nullptr;
}

// Delays of one test URL, indexed once for a whole sort.
QHash<QString, qint64> indexDelays(const DelayMap &delayMap, const QString &url)
{
    QHash<QString, qint64> index;
    if (const auto *byName = delayMap.find(url)) {
        index.reserve(byName->size());
        for (const auto &[name, value] : *byName) {
            if (value)
                index.insert(name, *value);
        }
    }
    return index;
}

SelectedProxyState computeRealSelectedProxyState(const QString &proxyName, const QList<Group> &groups,
                                                 const SelectedMap &selectedMap)
{
    SelectedProxyState state{proxyName, false, std::nullopt};
    // The core refuses group loops; should one appear anyway, stop where it closes.
    QSet<QString> visited;
    while (true) {
        if (state.proxyName.isEmpty())
            return state;
        state.group = true;
        if (visited.contains(state.proxyName))
            return state;
        visited.insert(state.proxyName);
        const Group *group = findGroup(groups, state.proxyName);
        if (!group)
            return state;
        const QString choice =
            models::GroupExt::getCurrentSelectedName(*group, selectedMap.value(state.proxyName).value_or(QString()));
        if (choice.isEmpty())
            return state;
        state = SelectedProxyState{choice, true, group->testUrl};
    }
}

DelayState computeProxyDelayState(const DelayMap &delayMap, const QList<Group> &groups, const QString &proxyName,
                                  const SelectedMap &selectedMap, const QString &testUrl)
{
    const SelectedProxyState state = computeRealSelectedProxyState(proxyName, groups, selectedMap);
    const QString url = takeFirstValid(state.testUrl, testUrl);
    qint64 delay = 0;
    if (const auto *byName = delayMap.find(url)) {
        if (const auto *value = byName->find(state.proxyName); value && value->has_value())
            delay = **value;
    }
    return DelayState{delay, state.group};
}

QList<Group> computeSort(const QString &defaultTestUrl, const DelayMap &delayMap, QList<Group> groups,
                               const SelectedMap &selectedMap, models::ProxiesSortType sortType)
{
    if (sortType == models::ProxiesSortType::none)
        return groups;
    const QList<Group> lookup = groups; // members resolve against the unsorted list
    QHash<QString, QHash<QString, qint64>> delayIndex;
    for (auto &group : groups) {
        if (sortType == models::ProxiesSortType::name) {
            std::stable_sort(group.all.begin(), group.all.end(),
                             [](const Proxy &a, const Proxy &b) { return a.name < b.name; });
            continue;
        }
        const QString groupUrl = takeFirstValid(group.testUrl, defaultTestUrl);
        std::vector<std::pair<DelayState, Proxy>> keyed;
        keyed.reserve(static_cast<std::size_t>(group.all.size()));
        for (auto &proxy : group.all) {
            const SelectedProxyState state = computeRealSelectedProxyState(proxy.name, lookup, selectedMap);
            const QString url = takeFirstValid(state.testUrl, groupUrl);
            auto byUrl = delayIndex.find(url);
            if (byUrl == delayIndex.end())
                byUrl = delayIndex.insert(url, indexDelays(delayMap, url));
            keyed.emplace_back(DelayState{byUrl->value(state.proxyName, 0), state.group}, std::move(proxy));
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
            return models::DelayStateExt::compareTo(a.first, b.first) < 0;
        });
        group.all.clear();
        for (auto &[key, proxy] : keyed)
            group.all.push_back(std::move(proxy));
    }
    return groups;
}

QList<Group> toGroups(const ComputeGroupsState &state)
{
    const json &proxies = state.proxiesData.proxies;
    if (proxies.empty())
        return {};
    // Ordered JSON looks keys up one by one; a profile has tens of thousands of them.
    std::unordered_map<std::string_view, const json *> index;
    index.reserve(proxies.size());
    for (auto it = proxies.begin(); it != proxies.end(); ++it)
        index.emplace(it.key(), &it.value());
    auto lookup = [&index](const std::string &name) -> const json * {
        const auto found = index.find(name);
        return found == index.end() ? nullptr : found->second;
    };
    QList<Group> groups;
    for (const QString &name : state.proxiesData.all) {
        const json *entry = lookup(name.toStdString());
        if (!entry || !entry->is_object())
            continue;
        const auto type = entry->find("type");
        if (type == entry->end())
            continue;
        if (!type->is_string())
            throw models::ReadError("group type of " + name.toStdString() + " is not a text");
        if (!isGroupType(type->get_ref<const std::string &>()))
            continue;
        json object = *entry;
        json members = json::array();
        if (const auto all = entry->find("all"); all != entry->end() && !all->is_null()) {
            if (!all->is_array())
                throw models::ReadError("member list of " + name.toStdString() + " is not a list");
            for (const auto &member : *all) {
                if (!member.is_string())
                    throw models::ReadError("member list of " + name.toStdString() + " holds a non-text");
                if (const json *found = lookup(member.get_ref<const std::string &>()))
                    members.push_back(*found);
            }
        }
        object["all"] = std::move(members);
        groups.push_back(Group::fromJson(object));
    }
    return computeSort(state.defaultTestUrl, state.delayMap, std::move(groups), state.selectedMap, state.sortType);
}

namespace {
void scanFolder(const QString &path, const QSet<qint64> &ids, const QString &spare, QStringList &out)
{
    const QFileInfo folder(path);
    if (!folder.exists())
        return;
    if (!folder.isDir() || !folder.isReadable())
        throw std::runtime_error("cannot list " + path.toStdString());
    const QDir dir(path);
    const auto entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!spare.isEmpty() && entry.fileName() == spare)
            continue;
        bool ok = false;
        const qint64 id = entry.completeBaseName().toLongLong(&ok);
        if (ok && ids.contains(id))
            continue;
        out.push_back(entry.absoluteFilePath());
    }
}
} // namespace

QStringList scanLeftovers(const LeftoverScanInput &input)
{
    const QDir home(input.homeDir);
    const QString profiles = home.filePath(QStringLiteral("profiles"));
    QStringList out;
    scanFolder(profiles, input.profileIds, QStringLiteral("providers"), out);
    scanFolder(QDir(profiles).filePath(QStringLiteral("providers")), input.profileIds, QString(), out);
    scanFolder(home.filePath(QStringLiteral("scripts")), input.scriptIds, QString(), out);
    return out;
}

QString encodeLogs(const QList<Log> &logs)
{
    QStringList lines;
    lines.reserve(logs.size());
    for (const auto &log : logs)
        lines.push_back(logText(log));
    return lines.join(QLatin1Char('\n'));
}

QCoro::Task<QList<Group>> toGroupsTask(ComputeGroupsState state)
{
    auto future = common::runInWorker([state = std::move(state)] { return toGroups(state); });
    auto result = co_await future;
    co_return result;
}

QCoro::Task<QStringList> shakingProfileTask(LeftoverScanInput input)
{
    auto future = common::runInWorker([input = std::move(input)] { return scanLeftovers(input); });
    auto result = co_await future;
    co_return result;
}

QCoro::Task<QString> encodeLogsTask(QList<Log> logs)
{
    auto future = common::runInWorker([logs = std::move(logs)] { return encodeLogs(logs); });
    auto result = co_await future;
    co_return result;
}

} // namespace quorvel::core

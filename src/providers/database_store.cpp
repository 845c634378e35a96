#include "providers/database_store.h"

#include "database/converters.h"
#include "database/database.h"
#include "database/icon_records_dao.h"
#include "database/profiles_dao.h"
#include "database/proxy_groups_dao.h"
#include "database/rules_dao.h"
#include "database/scripts_dao.h"

#include <set>

namespace quorvel::providers {

namespace {

template <typename T>
DataStore::Stop watch(const database::Query<T> &query, DataStore::OnData<T> onData, DataStore::OnError onError)
{
    auto subscription = std::make_shared<database::Subscription>(
        query.watch([onData = std::move(onData)](const T &v) { onData(v); },
                    [onError = std::move(onError)](std::exception_ptr e) {
                        if (onError)
                            onError(e);
                    }));
    return [subscription] { subscription->cancel(); };
}

template <typename T>
QFuture<void> discardResult(QFuture<T> f)
{
    return f.then([](T) {});
}

} // namespace

DataStore::Stop DatabaseStore::watchProfiles(OnData<QList<models::Profile>> onData, OnError onError)
{
    return watch(m_db.profilesDao().query(), std::move(onData), std::move(onError));
}

QFuture<QList<models::Profile>> DatabaseStore::queryProfiles()
{
    return m_db.profilesDao().query().get();
}

QFuture<void> DatabaseStore::putProfile(const models::Profile &profile)
{
    return discardResult(m_db.put(database::ProfilesCompanionExt::toCompanion(profile, profile.order)));
}

QFuture<void> DatabaseStore::deleteProfile(qint64 id)
{
    return discardResult(m_db.remove(database::Table::profiles, database::Filter{{{"id", id}}, std::nullopt}));
}

QFuture<void> DatabaseStore::putProfiles(const QList<models::Profile> &profiles)
{
    std::vector<database::Companion> rows;
    rows.reserve(std::size_t(profiles.size()));
    for (const auto &p : profiles)
        rows.push_back(database::ProfilesCompanionExt::toCompanion(p, p.order));
    return m_db.profilesDao().putAll(std::move(rows));
}

QFuture<void> DatabaseStore::setAllProfiles(const QList<models::Profile> &profiles)
{
    return m_db.profilesDao().setAll(profiles);
}

DataStore::Stop DatabaseStore::watchScripts(OnData<QList<models::Script>> onData, OnError onError)
{
    return watch(m_db.scriptsDao().query(), std::move(onData), std::move(onError));
}

QFuture<std::optional<models::Script>> DatabaseStore::getScript(qint64 id)
{
    return m_db.scriptsDao().get(id).get();
}

QFuture<void> DatabaseStore::putScript(const models::Script &script)
{
    return discardResult(m_db.put(database::ScriptsCompanionExt::toCompanion(script)));
}

QFuture<void> DatabaseStore::deleteScript(qint64 id)
{
    return discardResult(m_db.remove(database::Table::scripts, database::Filter{{{"id", id}}, std::nullopt}));
}

DataStore::Stop DatabaseStore::watchRules(std::optional<qint64> profileId, std::optional<models::RuleScene> scene,
                                          OnData<QList<models::Rule>> onData, OnError onError)
{
    return watch(m_db.rulesDao().query(profileId, scene), std::move(onData), std::move(onError));
}

DataStore::Stop DatabaseStore::watchCustomRulesCount(qint64 profileId, OnData<qint64> onData, OnError onError)
{
    return watch(m_db.rulesDao().profileCustomRulesCount(profileId).map([](std::int64_t n) { return qint64(n); }),
                 std::move(onData), std::move(onError));
}

QFuture<QList<models::Rule>> DatabaseStore::queryAddedRules(qint64 profileId)
{
    return m_db.rulesDao().queryAddedRules(profileId).get();
}

QFuture<QList<models::Rule>> DatabaseStore::queryCustomRules(qint64 profileId)
{
    return m_db.rulesDao().queryProfileCustomRules(profileId).get();
}

QFuture<void> DatabaseStore::putRule(const models::Rule &rule, std::optional<qint64> profileId,
                                     std::optional<models::RuleScene> scene)
{
    return discardResult(m_db.rulesDao().put(rule, profileId, scene));
}

QFuture<void> DatabaseStore::orderRule(const QString &orderKey, qint64 ruleId, std::optional<qint64> profileId,
                                       std::optional<models::RuleScene> scene)
{
    return discardResult(m_db.rulesDao().order(orderKey, ruleId, profileId, scene));
}

QFuture<void> DatabaseStore::deleteRules(const QSet<qint64> &ruleIds)
{
    return m_db.rulesDao().delAll(std::set<std::int64_t>(ruleIds.begin(), ruleIds.end()));
}

QFuture<void> DatabaseStore::putDisabledLink(qint64 profileId, qint64 ruleId)
{
    return discardResult(m_db.rulesDao().putDisabledLink(profileId, ruleId));
}

QFuture<void> DatabaseStore::deleteDisabledLink(qint64 profileId, qint64 ruleId)
{
    return discardResult(m_db.rulesDao().delDisabledLink(profileId, ruleId));
}

QFuture<void> DatabaseStore::renameCustomRuleTarget(qint64 profileId, const QString &newTarget,
                                                    const QString &oldTarget)
{
    return discardResult(m_db.rulesDao().renameCustomRuleTarget(profileId, newTarget, oldTarget));
}

DataStore::Stop DatabaseStore::watchProxyGroups(qint64 profileId, OnData<QList<models::ProxyGroup>> onData,
                                                OnError onError)
{
    return watch(m_db.proxyGroupsDao().query(profileId), std::move(onData), std::move(onError));
}

DataStore::Stop DatabaseStore::watchProxyGroupsCount(qint64 profileId, OnData<qint64> onData, OnError onError)
{
    return watch(m_db.proxyGroupsDao().count(profileId).map([](std::int64_t n) { return qint64(n); }),
                 std::move(onData), std::move(onError));
}

QFuture<QList<models::ProxyGroup>> DatabaseStore::queryProxyGroups(qint64 profileId)
{
    return m_db.proxyGroupsDao().query(profileId).get();
}

QFuture<void> DatabaseStore::putProxyGroup(qint64 profileId, const models::ProxyGroup &group)
{
    return discardResult(m_db.put(database::ProxyGroupsCompanionExt::toCompanion(group, profileId)));
}

QFuture<void> DatabaseStore::orderProxyGroup(qint64 profileId, const QString &orderKey,
                                             const models::ProxyGroup &group)
{
    return discardResult(m_db.proxyGroupsDao().order(profileId, orderKey, group));
}

QFuture<void> DatabaseStore::deleteProxyGroups(qint64 profileId, const QString &name)
{
    return discardResult(m_db.remove(database::Table::proxyGroups,
                                     database::Filter{{{"profile_id", profileId}, {"name", name.toStdString()}},
                                                      std::nullopt}));
}

QFuture<void> DatabaseStore::renameProxies(qint64 profileId, const QString &newName, const QString &oldName)
{
    return discardResult(m_db.proxyGroupsDao().renameProxies(profileId, newName, oldName));
}

QFuture<void> DatabaseStore::setProfileCustomData(qint64 profileId, const QList<models::ProxyGroup> &groups,
                                                  const QList<models::Rule> &rules)
{
    return m_db.setProfileCustomData(profileId, groups, rules);
}

QFuture<void> DatabaseStore::recordIcon(const QString &url)
{
    return m_db.iconRecordsDao().put(url);
}

QFuture<QStringList> DatabaseStore::queryIconRecords(const QString &text)
{
    return m_db.iconRecordsDao()
        .query(text)
        .map([](const std::vector<database::IconRecord> &records) {
            QStringList urls;
            urls.reserve(qsizetype(records.size()));
            for (const auto &r : records)
                urls << r.url;
            return urls;
        })
        .get();
}

} // namespace quorvel::providers

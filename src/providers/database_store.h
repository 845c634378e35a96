// The data store of the running client: the local database's stores.
#pragma once

#include "providers/services.h"

namespace quorvel::database {
class Database;
}

namespace quorvel::providers {

class DatabaseStore final : public DataStore
{
public:
    explicit DatabaseStore(database::Database &db) : m_db(db) {}

    Stop watchProfiles(OnData<QList<models::Profile>> onData, OnError onError) override;
    QFuture<QList<models::Profile>> queryProfiles() override;
    QFuture<void> putProfile(const models::Profile &profile) override;
    QFuture<void> deleteProfile(qint64 id) override;
    QFuture<void> putProfiles(const QList<models::Profile> &profiles) override;
    QFuture<void> setAllProfiles(const QList<models::Profile> &profiles) override;

    Stop watchScripts(OnData<QList<models::Script>> onData, OnError onError) override;
    QFuture<std::optional<models::Script>> getScript(qint64 id) override;
    QFuture<void> putScript(const models::Script &script) override;
    QFuture<void> deleteScript(qint64 id) override;

    Stop watchRules(std::optional<qint64> profileId, std::optional<models::RuleScene> scene,
                    OnData<QList<models::Rule>> onData, OnError onError) override;
    Stop watchCustomRulesCount(qint64 profileId, OnData<qint64> onData, OnError onError) override;
    QFuture<QList<models::Rule>> queryAddedRules(qint64 profileId) override;
    QFuture<QList<models::Rule>> queryCustomRules(qint64 profileId) override;
    QFuture<void> putRule(const models::Rule &rule, std::optional<qint64> profileId,
                          std::optional<models::RuleScene> scene) override;
    QFuture<void> orderRule(const QString &orderKey, qint64 ruleId, std::optional<qint64> profileId,
                            std::optional<models::RuleScene> scene) override;
    QFuture<void> deleteRules(const QSet<qint64> &ruleIds) override;
    QFuture<void> putDisabledLink(qint64 profileId, qint64 ruleId) override;
    QFuture<void> deleteDisabledLink(qint64 profileId, qint64 ruleId) override;
    QFuture<void> renameCustomRuleTarget(qint64 profileId, const QString &newTarget, const QString &oldTarget) override;

    Stop watchProxyGroups(qint64 profileId, OnData<QList<models::ProxyGroup>> onData, OnError onError) override;
    Stop watchProxyGroupsCount(qint64 profileId, OnData<qint64> onData, OnError onError) override;
    QFuture<QList<models::ProxyGroup>> queryProxyGroups(qint64 profileId) override;
    QFuture<void> putProxyGroup(qint64 profileId, const models::ProxyGroup &group) override;
    QFuture<void> orderProxyGroup(qint64 profileId, const QString &orderKey, const models::ProxyGroup &group) override;
    QFuture<void> deleteProxyGroups(qint64 profileId, const QString &name) override;
    QFuture<void> renameProxies(qint64 profileId, const QString &newName, const QString &oldName) override;

    QFuture<void> setProfileCustomData(qint64 profileId, const QList<models::ProxyGroup> &groups,
                                       const QList<models::Rule> &rules) override;

    QFuture<void> recordIcon(const QString &url) override;
    QFuture<QStringList> queryIconRecords(const QString &text) override;

private:
    database::Database &m_db;
};

} // namespace quorvel::providers

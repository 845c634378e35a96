#pragma once

// The one entry to the local store: the worker that owns the connection, the
// stores, and the two operations that replace whole data sets in one transaction.

#include "database/migration.h"
#include "database/rows.h"
#include "models/profile.h"
#include "models/proxy_group.h"
#include "models/rule.h"
#include "database/schema.h"
#include "database/table_ext.h"
#include "database/worker.h"

#include <QFuture>
#include <QString>

#include <functional>
#include <memory>

namespace quorvel::database {

class ProfilesDao;
class ScriptsDao;
class RulesDao;
class ProxyGroupsDao;
class IconRecordsDao;

class Database {
public:
    static constexpr int schemaVersion = kSchemaVersion;
    static constexpr int iconRecordsCap = 1000;

    /// Where the file lives; resolved on the worker before the first statement.
    explicit Database(QFuture<QString> path);
    /// For tests: a rule-line parser of their own for the version 1 upgrade.
    Database(QFuture<QString> path, RuleLineParser parseRule);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    /// The process-wide database. Its path comes from the source that the
    /// application installs at start-up (the client's home folder).
    [[nodiscard]] static Database &instance();
    static void setPathSource(std::function<QFuture<QString>()> source);

    [[nodiscard]] ProfilesDao &profilesDao();
    [[nodiscard]] ScriptsDao &scriptsDao();
    [[nodiscard]] RulesDao &rulesDao();
    [[nodiscard]] ProxyGroupsDao &proxyGroupsDao();
    [[nodiscard]] IconRecordsDao &iconRecordsDao();

    /// Insert-on-conflict-update of one row; yields the row id of the row written.
    QFuture<std::int64_t> put(Companion values);
    /// Deletes the rows matching the filter; yields how many.
    QFuture<std::int64_t> remove(Table table, Filter filter);
    /// Runs the collected statements as one transaction.
    QFuture<void> batch(Batch batch);
    /// Writes converted old data in one batch: profiles put (none deleted), scripts,
    /// rules and links replaced, every proxy group replaced. Writes nothing when
    /// profiles, scripts, rules and links are all empty.
    QFuture<void> restore(std::vector<Companion> profiles, std::vector<Companion> scripts,
                          std::vector<Companion> rules, std::vector<RawProfileRuleLink> links,
                          std::vector<Companion> proxyGroups);
    QFuture<void> restore(const QList<models::Profile> &profiles, const QList<models::Script> &scripts,
                          const QList<models::Rule> &rules, const QList<models::ProfileRuleLink> &links,
                          const QList<models::ProxyGroup> &proxyGroups);
    QFuture<void> setProfileCustomData(std::int64_t profileId, const QList<models::ProxyGroup> &proxyGroups,
                                       const QList<models::Rule> &rules);
    /// Replaces a profile's custom groups and custom rules in one batch.
    QFuture<void> setProfileCustomData(std::int64_t profileId, std::vector<Companion> proxyGroups,
                                       std::vector<Companion> rules);
    /// Opens the file on the worker now, creating or converting its tables, instead
    /// of with the first statement: start-up asks for it first, so that the new
    /// file of a first start is made while the settings are read. Statements
    /// submitted later run after it, in order. A failure to open is kept and
    /// thrown by this future and by every later statement.
    QFuture<void> open();
    /// Ends the connection; every later statement fails.
    QFuture<void> close();

    [[nodiscard]] const std::shared_ptr<Worker> &worker() const { return worker_; }

private:
    std::shared_ptr<Worker> worker_;
    std::unique_ptr<ProfilesDao> profilesDao_;
    std::unique_ptr<ScriptsDao> scriptsDao_;
    std::unique_ptr<RulesDao> rulesDao_;
    std::unique_ptr<ProxyGroupsDao> proxyGroupsDao_;
    std::unique_ptr<IconRecordsDao> iconRecordsDao_;
};

/// Fresh ascending order keys for a whole list.
[[nodiscard]] QStringList freshKeys(int n);

}  // namespace quorvel::database

#include "database/database.h"

#include "common/ids/indexing.h"
#include "database/converters.h"
#include "database/icon_records_dao.h"
#include "database/profiles_dao.h"
#include "database/proxy_groups_dao.h"
#include "database/rules_dao.h"
#include "database/scripts_dao.h"


#include <mutex>

namespace quorvel::database {

QStringList freshKeys(int n)
{
    return common::Indexing::generateNKeysBetween(n);
}

Database::Database(QFuture<QString> path, RuleLineParser parseRule)
    : worker_(std::make_shared<Worker>(std::move(path), [parseRule = std::move(parseRule)](Connection &c) {
          migrateSchema(c, parseRule, freshKeys);
      }))
{
    profilesDao_ = std::make_unique<ProfilesDao>(*this);
    scriptsDao_ = std::make_unique<ScriptsDao>(*this);
    rulesDao_ = std::make_unique<RulesDao>(*this);
    proxyGroupsDao_ = std::make_unique<ProxyGroupsDao>(*this);
    iconRecordsDao_ = std::make_unique<IconRecordsDao>(*this, iconRecordsCap);
}

Database::~Database() = default;

namespace {
std::mutex pathSourceMutex;
std::function<QFuture<QString>()> pathSource;
}  // namespace

void Database::setPathSource(std::function<QFuture<QString>()> source)
{
    std::lock_guard lock(pathSourceMutex);
    pathSource = std::move(source);
}

Database &Database::instance()
{
    static Database database([] {
        std::lock_guard lock(pathSourceMutex);
        if (!pathSource)
            throw std::logic_error("the database path source is not set");
        return pathSource();
    }());
    return database;
}

ProfilesDao &Database::profilesDao() { return *profilesDao_; }
ScriptsDao &Database::scriptsDao() { return *scriptsDao_; }
RulesDao &Database::rulesDao() { return *rulesDao_; }
ProxyGroupsDao &Database::proxyGroupsDao() { return *proxyGroupsDao_; }
IconRecordsDao &Database::iconRecordsDao() { return *iconRecordsDao_; }

QFuture<std::int64_t> Database::put(Companion values)
{
    return worker_->submit<std::int64_t>(
        [values = std::move(values)](Session &s) { return TableExt::put(s, values); });
}

QFuture<std::int64_t> Database::remove(Table table, Filter filter)
{
    return worker_->submit<std::int64_t>(
        [table, filter = std::move(filter)](Session &s) { return TableExt::remove(s, table, filter); });
}

QFuture<void> Database::batch(Batch batch)
{
    return worker_->submit<void>([batch = std::move(batch)](Session &s) { batch.run(s); });
}

QFuture<void> Database::restore(std::vector<Companion> profiles, std::vector<Companion> scripts,
                                std::vector<Companion> rules, std::vector<RawProfileRuleLink> links,
                                std::vector<Companion> proxyGroups)
{
    if (profiles.empty() && scripts.empty() && rules.empty() && links.empty())
        return QtFuture::makeReadyFuture();
    Batch batch;
    profilesDao_->putAllWithBatch(batch, std::move(profiles));
    scriptsDao_->setAllWithBatch(batch, std::move(scripts));
    rulesDao_->restoreWithBatch(batch, std::move(rules), std::move(links));
    proxyGroupsDao_->setAllWithBatch(std::nullopt, batch, std::move(proxyGroups));
    return this->batch(std::move(batch));
}

QFuture<void> Database::setProfileCustomData(std::int64_t profileId, std::vector<Companion> proxyGroups,
                                             std::vector<Companion> rules)
{
    Batch batch;
    proxyGroupsDao_->setAllWithBatch(profileId, batch, std::move(proxyGroups));
    rulesDao_->setWithBatch(batch, std::move(rules), profileId);
    return this->batch(std::move(batch));
}

QFuture<void> Database::restore(const QList<models::Profile> &profiles, const QList<models::Script> &scripts,
                                const QList<models::Rule> &rules, const QList<models::ProfileRuleLink> &links,
                                const QList<models::ProxyGroup> &proxyGroups)
{
    if (profiles.isEmpty() && scripts.isEmpty() && rules.isEmpty() && links.isEmpty())
        return QtFuture::makeReadyFuture();
    Batch batch;
    std::vector<Companion> profileRows;
    for (const auto &p : profiles)
        profileRows.push_back(ProfilesCompanionExt::toCompanion(p));
    profilesDao_->putAllWithBatch(batch, std::move(profileRows));
    scriptsDao_->setAllWithBatch(batch, scripts);
    rulesDao_->restoreWithBatch(batch, rules, links);
    proxyGroupsDao_->setAllWithBatch(std::nullopt, batch, proxyGroups);
    return this->batch(std::move(batch));
}

QFuture<void> Database::setProfileCustomData(std::int64_t profileId, const QList<models::ProxyGroup> &proxyGroups,
                                             const QList<models::Rule> &rules)
{
    Batch batch;
    proxyGroupsDao_->setAllWithBatch(profileId, batch, proxyGroups);
    rulesDao_->setWithBatch(batch, rules, profileId);
    return this->batch(std::move(batch));
}

QFuture<void> Database::open()
{
    // The worker opens the file before any task it runs: an empty task only opens it.
    return worker_->submit<void>([](Session &) {});
}

QFuture<void> Database::close()
{
    return worker_->close();
}

}  // namespace quorvel::database

#include "providers/database_lists.h"

#include "common/common_print.h"
#include "common/extensions.h"
#include "common/ids/indexing.h"
#include "common/ids/snowflake.h"

#include <QCoreApplication>

#include <utility>

namespace quorvel::providers {

namespace detail {

void afterWrite(QFuture<void> write, std::weak_ptr<const void> alive, std::function<void()> restore,
                const QString &what, std::function<void()> settled)
{
    // Nobody awaits the write: its failure is logged here and the list put back.
    auto handled = write.then(QCoreApplication::instance(), [alive, restore = std::move(restore), what,
                                                             settled = std::move(settled)](QFuture<void> f) {
        try {
            f.waitForFinished();
        } catch (const std::exception &e) {
            common::CommonPrint::instance().log(
                QStringLiteral("%1 failed: %2").arg(what, QString::fromUtf8(e.what())), models::LogLevel::warning);
            if (!alive.expired())
                restore();
        } catch (...) {
            common::CommonPrint::instance().log(QStringLiteral("%1 failed").arg(what), models::LogLevel::warning);
            if (!alive.expired())
                restore();
        }
        if (settled && !alive.expired())
            settled();
    });
    Q_UNUSED(handled);
}

} // namespace detail

const st::StreamProvider<QList<models::Profile>> profilesStreamProvider =
    st::makeStreamProvider<QList<models::Profile>>(
        "profilesStreamProvider", Lifetime::AutoDispose,
        [](st::Ref &ref, st::StreamNotifier<QList<models::Profile>>::OnData onData,
           st::StreamNotifier<QList<models::Profile>>::OnError onError) {
            return ref.watch(dataStoreProvider)->watchProfiles(std::move(onData), std::move(onError));
        },
        carriedListEq<models::Profile>());

const st::NotifierFamily<st::StreamNotifier<qint64>, qint64> customRulesCountProvider{
    "customRulesCountProvider", Lifetime::AutoDispose, st::defaultEq<st::AsyncValue<qint64>>(), [](const qint64 &id) {
        return std::make_shared<st::StreamNotifier<qint64>>(
            [id](st::Ref &ref, st::StreamNotifier<qint64>::OnData onData, st::StreamNotifier<qint64>::OnError onError) {
                return ref.watch(dataStoreProvider)->watchCustomRulesCount(id, std::move(onData), std::move(onError));
            });
    }};

const st::NotifierFamily<st::StreamNotifier<qint64>, qint64> proxyGroupsCountProvider{
    "proxyGroupsCountProvider", Lifetime::AutoDispose, st::defaultEq<st::AsyncValue<qint64>>(), [](const qint64 &id) {
        return std::make_shared<st::StreamNotifier<qint64>>(
            [id](st::Ref &ref, st::StreamNotifier<qint64>::OnData onData, st::StreamNotifier<qint64>::OnError onError) {
                return ref.watch(dataStoreProvider)->watchProxyGroupsCount(id, std::move(onData), std::move(onError));
            });
    }};

// ---------------------------------------------------------------------------
// Profiles

QList<models::Profile> Profiles::build(st::Ref &ref)
{
    const auto &stream = ref.watch(profilesStreamProvider);
    if (m_writes.writing()) {
        if (auto current = currentState()) {
            if (stream.value())
                m_writes.hold(*stream.value());
            return *current;
        }
    }
    return stream.value() ? *stream.value() : QList<models::Profile>{};
}

void Profiles::commit(const QList<models::Profile> &snapshot, QFuture<void> write, const QString &what)
{
    m_writes.track(
        std::move(write), aliveToken(), [this, snapshot] { setState(snapshot); }, what,
        [this](QList<models::Profile> newest) { setState(std::move(newest)); });
}

void Profiles::put(const models::Profile &profile)
{
    const auto snapshot = state();
    const auto unique = models::ProfilesExt::optimizeLabel(snapshot, profile);
    setState(common::ListExt::copyAndPut(snapshot, unique,
                                         [&](const models::Profile &p) { return p.id == unique.id; }));
    commit(snapshot, container().read(dataStoreProvider)->putProfile(unique), QStringLiteral("put profile"));
}

void Profiles::del(qint64 id)
{
    const auto snapshot = state();
    auto next = snapshot;
    next.removeIf([id](const models::Profile &p) { return p.id == id; });
    setState(next);
    commit(snapshot, container().read(dataStoreProvider)->deleteProfile(id), QStringLiteral("delete profile"));
}

void Profiles::reorder(const QList<models::Profile> &profiles)
{
    const auto snapshot = state();
    QList<models::Profile> copy = profiles;
    copy.detach();
    setState(copy);
    QList<models::Profile> changed;
    for (qsizetype i = 0; i < profiles.size(); ++i) {
        if (profiles[i].order != std::optional<qint64>(i)) {
            auto p = profiles[i];
            p.order = i;
            changed << p;
        }
    }
    if (changed.isEmpty())
        return;
    commit(snapshot, container().read(dataStoreProvider)->putProfiles(changed), QStringLiteral("reorder profiles"));
}

void Profiles::setAndReorder(const QList<models::Profile> &profiles)
{
    const auto snapshot = state();
    QList<models::Profile> copy = profiles;
    copy.detach();
    setState(copy);
    commit(snapshot, container().read(dataStoreProvider)->setAllProfiles(profiles), QStringLiteral("set profiles"));
}

void Profiles::updateProfile(qint64 id, const std::function<models::Profile(const models::Profile &)> &fn)
{
    const auto snapshot = state();
    for (qsizetype i = 0; i < snapshot.size(); ++i) {
        if (snapshot[i].id != id)
            continue;
        auto next = snapshot;
        next[i] = fn(snapshot[i]);
        const auto updated = next[i];
        setState(next);
        commit(snapshot, container().read(dataStoreProvider)->putProfile(updated), QStringLiteral("update profile"));
        return;
    }
}

// ---------------------------------------------------------------------------
// Scripts

DataStore::Stop Scripts::subscribe(DataStore &store, DataStore::OnData<QList<models::Script>> onData,
                                   DataStore::OnError onError)
{
    return store.watchScripts(std::move(onData), std::move(onError));
}

void Scripts::put(const models::Script &script)
{
    const auto snapshot = value();
    auto next = snapshot;
    bool replaced = false;
    for (auto &s : next) {
        if (s.id == script.id) {
            s = script;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        next.append(script);
    setValue(next);
    commit(snapshot, store()->putScript(script), QStringLiteral("put script"));
}

void Scripts::del(qint64 id)
{
    const auto snapshot = value();
    auto next = snapshot;
    if (next.removeIf([id](const models::Script &s) { return s.id == id; }) == 0)
        return;
    setValue(next);
    commit(snapshot, store()->deleteScript(id), QStringLiteral("delete script"));
}

bool Scripts::isExits(const QString &label) const
{
    for (const auto &s : value())
        if (s.label == label)
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// Rules

DataStore::Stop RuleListNotifier::subscribe(DataStore &store, DataStore::OnData<QList<models::Rule>> onData,
                                            DataStore::OnError onError)
{
    return store.watchRules(m_profileId, m_scene, std::move(onData), std::move(onError));
}

void RuleListNotifier::put(const models::Rule &given)
{
    const auto snapshot = value();
    models::Rule rule = given;
    if (rule.id == -1)
        rule.id = common::Snowflake::instance().id(); // not saved yet: it gets its stored id now
    const std::optional<QString> firstOrder = snapshot.isEmpty() ? std::nullopt : snapshot.first().order;
    rule = models::RuleExt::autoOrder(rule, firstOrder);
    auto next = common::ListExt::copyAndPut(snapshot, rule, [&](const models::Rule &r) { return r.id == rule.id; });
    setValue(next);
    commit(snapshot, store()->putRule(rule, m_profileId, m_scene), QStringLiteral("put rule"));
}

void RuleListNotifier::delAll(const QSet<qint64> &ruleIds)
{
    if (ruleIds.isEmpty())
        return;
    const auto snapshot = value();
    auto next = snapshot;
    next.removeIf([&](const models::Rule &r) { return ruleIds.contains(r.id); });
    setValue(next);
    commit(snapshot, store()->deleteRules(ruleIds), QStringLiteral("delete rules"));
}

void RuleListNotifier::order(int oldIndex, int newIndex)
{
    const auto snapshot = value();
    auto next = moved(snapshot, oldIndex, newIndex);
    const int at = oldIndex < newIndex ? newIndex - 1 : newIndex;
    const std::optional<QString> before = at > 0 ? next[at - 1].order : std::nullopt;
    const std::optional<QString> after = at + 1 < next.size() ? next[at + 1].order : std::nullopt;
    const QString key = common::Indexing::generateKeyBetween(before, after); // a failure reaches the caller
    // The list shown until the query answers carries the new key too: a second
    // move before then takes its neighbours' keys from this list.
    next[at].order = key;
    setValue(next);
    commit(snapshot, store()->orderRule(key, next[at].id, m_profileId, m_scene), QStringLiteral("order rule"));
}

DataStore::Stop ProfileDisabledRuleIds::subscribe(DataStore &store, DataStore::OnData<QList<qint64>> onData,
                                                  DataStore::OnError onError)
{
    return store.watchRules(
        m_profileId, models::RuleScene::disabled,
        [onData = std::move(onData)](QList<models::Rule> rules) {
            QList<qint64> ids;
            for (const auto &r : rules)
                ids << r.id;
            onData(ids);
        },
        std::move(onError));
}

void ProfileDisabledRuleIds::put(qint64 ruleId)
{
    const auto snapshot = value();
    auto next = snapshot;
    if (!next.contains(ruleId)) {
        next.prepend(ruleId);
        setValue(next);
    }
    commit(snapshot, store()->putDisabledLink(m_profileId, ruleId), QStringLiteral("disable rule"));
}

void ProfileDisabledRuleIds::del(qint64 ruleId)
{
    const auto snapshot = value();
    auto next = snapshot;
    next.removeAll(ruleId);
    setValue(next);
    commit(snapshot, store()->deleteDisabledLink(m_profileId, ruleId), QStringLiteral("enable rule"));
}

// ---------------------------------------------------------------------------
// Proxy groups

DataStore::Stop ProxyGroups::subscribe(DataStore &store, DataStore::OnData<QList<models::ProxyGroup>> onData,
                                       DataStore::OnError onError)
{
    return store.watchProxyGroups(m_profileId, std::move(onData), std::move(onError));
}

bool ProxyGroups::put(const models::ProxyGroup &group)
{
    const auto snapshot = value();
    qsizetype index = -1;
    for (qsizetype i = 0; i < snapshot.size(); ++i) {
        if (snapshot[i].id == group.id) {
            index = i;
            break;
        }
    }
    // Names stay unique within a profile: another group (other id) with the name refuses.
    for (const auto &g : snapshot)
        if (g.id != group.id && g.name == group.name)
            return false;
    auto db = store();
    if (index >= 0 && snapshot[index].name != group.name) {
        const QString oldName = snapshot[index].name;
        detail::afterWrite(db->renameCustomRuleTarget(m_profileId, group.name, oldName), {}, {},
                           QStringLiteral("rename rule targets"));
        detail::afterWrite(db->renameProxies(m_profileId, group.name, oldName), {}, {},
                           QStringLiteral("rename group members"));
    }
    if (group.icon && !group.icon->isEmpty())
        detail::afterWrite(db->recordIcon(*group.icon), {}, {}, QStringLiteral("record icon"));
    auto next = snapshot;
    if (index >= 0)
        next[index] = group;
    else
        next.append(group);
    setValue(next);
    commit(snapshot, db->putProxyGroup(m_profileId, group), QStringLiteral("put proxy group"));
    return true;
}

void ProxyGroups::del(const QString &name)
{
    const auto snapshot = value();
    auto next = snapshot;
    next.removeIf([&](const models::ProxyGroup &g) { return g.name == name; });
    setValue(next);
    commit(snapshot, store()->deleteProxyGroups(m_profileId, name), QStringLiteral("delete proxy group"));
}

void ProxyGroups::order(int oldIndex, int newIndex)
{
    const auto snapshot = value();
    auto next = moved(snapshot, oldIndex, newIndex);
    const int at = oldIndex < newIndex ? newIndex - 1 : newIndex;
    // New groups are stored without a key and sort after every keyed one. A
    // group moved in among them, or past them, would get a key that sorts it
    // before them all, and the stored order would no longer be the one shown;
    // so the unkeyed groups up to the new place take keys first, in the order shown.
    QList<int> rekeyed;
    std::optional<QString> previous;
    for (int i = 0; i < at; ++i) {
        if (!next[i].order) {
            next[i].order = common::Indexing::generateKeyBetween(previous, std::nullopt);
            rekeyed << i;
        }
        previous = next[i].order;
    }
    const std::optional<QString> after = at + 1 < next.size() ? next[at + 1].order : std::nullopt;
    // The list shown until the query answers carries the new keys too: a second
    // move before then takes its neighbours' keys from this list.
    next[at].order = common::Indexing::generateKeyBetween(previous, after); // a failure reaches the caller
    rekeyed << at;
    setValue(next);
    auto db = store();
    for (const int i : rekeyed)
        commit(snapshot, db->orderProxyGroup(m_profileId, *next[i].order, next[i]), QStringLiteral("order proxy group"));
}

const st::NotifierProvider<Profiles> profilesProvider{"profilesProvider", Lifetime::KeepAlive,
                                                      st::valueEq<QList<models::Profile>>()};
const st::NotifierProvider<Scripts> scriptsProvider{"scriptsProvider", Lifetime::AutoDispose,
                                                    carriedListEq<models::Script>()};
const st::ComputedFamily<st::AsyncValue<std::optional<models::Script>>, std::optional<qint64>> scriptProvider{
    "scriptProvider", Lifetime::AutoDispose, [](st::Ref &ref, const std::optional<qint64> &id) {
        using Result = st::AsyncValue<std::optional<models::Script>>;
        const auto &scripts = ref.watch(scriptsProvider);
        if (scripts.hasData())
            return Result::data(models::ScriptsExt::get(*scripts.value(), id));
        if (scripts.hasError())
            return Result::error(scripts.errorPtr());
        return Result::loading();
    }};
const st::NotifierProvider<GlobalRules> globalRulesProvider{"globalRulesProvider", Lifetime::AutoDispose,
                                                            carriedListEq<models::Rule>()};
const st::NotifierFamily<ProfileAddedRules, qint64> profileAddedRulesProvider{
    "profileAddedRulesProvider", Lifetime::AutoDispose, carriedListEq<models::Rule>()};
const st::NotifierFamily<ProfileCustomRules, qint64> profileCustomRulesProvider{
    "profileCustomRulesProvider", Lifetime::AutoDispose, carriedListEq<models::Rule>()};
const st::NotifierFamily<ProfileDisabledRuleIds, qint64> profileDisabledRuleIdsProvider{
    "profileDisabledRuleIdsProvider", Lifetime::AutoDispose, carriedListEq<qint64>()};
const st::NotifierFamily<ProxyGroups, qint64> proxyGroupsProvider{"proxyGroupsProvider", Lifetime::AutoDispose,
                                                                  carriedListEq<models::ProxyGroup>()};

} // namespace quorvel::providers

// Fakes of the services the providers reach, and a harness that makes a
// container with them and a hand-driven clock.
#pragma once

#include "providers/services.h"

#include "common/debouncer.h"
#include "common/ids/indexing.h"
#include "common/request.h"
#include "common/timer_source.h"
#include "fake_timer_source.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPromise>

#include <algorithm>
#include <map>

namespace quorvel::providers::testing {

inline void spin()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

template <typename T>
QFuture<T> ready(T value)
{
    QPromise<T> p;
    p.start();
    p.addResult(std::move(value));
    p.finish();
    return p.future();
}

inline QFuture<void> done()
{
    QPromise<void> p;
    p.start();
    p.finish();
    return p.future();
}

inline QFuture<void> failed(const char *what)
{
    QPromise<void> p;
    p.start();
    p.setException(std::make_exception_ptr(std::runtime_error(what)));
    p.finish();
    return p.future();
}

/// The database in memory. Writes succeed unless `failWrites` is set; after a
/// successful write the watchers get the stored rows on the next turn.
class FakeDataStore final : public DataStore
{
public:
    bool failWrites = false;
    /// As the database worker does it: a write is applied on its own later turn,
    /// the watchers get the rows at once, and only then does the write finish.
    bool likeTheWorker = false;
    QStringList writes; // one line per write started

    QList<models::Profile> profiles;
    QList<models::Script> scripts;
    struct RuleLink {
        models::Rule rule;
        std::optional<qint64> profileId;
        std::optional<models::RuleScene> scene;
    };
    QList<RuleLink> rules;
    QList<models::ProxyGroup> groups; // profileId set
    QStringList iconRecords;          // most recently used first

    // ---- watches
    template <typename T>
    struct Watch {
        std::function<T()> read;
        OnData<T> onData;
    };
    std::map<int, std::function<void()>> watchers;
    int nextWatcher = 1;
    std::unique_ptr<QObject> context = std::make_unique<QObject>(); // deliveries end with the store

    template <typename T>
    Stop addWatch(std::function<T()> read, OnData<T> onData)
    {
        const int id = nextWatcher++;
        auto deliver = [read, onData] { onData(read()); };
        watchers[id] = deliver;
        QMetaObject::invokeMethod(context.get(), [this, id] {
            if (auto it = watchers.find(id); it != watchers.end())
                it->second();
        }, Qt::QueuedConnection);
        return [this, id] { watchers.erase(id); };
    }
    void emitAll()
    {
        QMetaObject::invokeMethod(context.get(), [this] {
            auto copy = watchers;
            for (auto &[id, fn] : copy)
                if (watchers.contains(id))
                    fn();
        }, Qt::QueuedConnection);
    }
    QFuture<void> write(const QString &what, const std::function<void()> &apply)
    {
        writes << what;
        // The write completes on a later turn, as the database worker's do.
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        const bool fail = failWrites;
        if (likeTheWorker && !fail) {
            QMetaObject::invokeMethod(context.get(), [this, promise, apply] {
                apply();
                auto copy = watchers;
                for (auto &[id, fn] : copy)
                    if (watchers.contains(id))
                        fn();
                promise->finish();
            }, Qt::QueuedConnection);
            return promise->future();
        }
        if (!fail)
            apply();
        QMetaObject::invokeMethod(context.get(), [this, promise, fail] {
            if (fail)
                promise->setException(std::make_exception_ptr(std::runtime_error("write failed")));
            promise->finish();
            if (!fail)
                emitAll();
        }, Qt::QueuedConnection);
        return promise->future();
    }

    QList<models::Profile> sortedProfiles() const
    {
        auto list = profiles;
        std::stable_sort(list.begin(), list.end(), [](const models::Profile &a, const models::Profile &b) {
            if (a.order.has_value() != b.order.has_value())
                return a.order.has_value();
            if (a.order && *a.order != *b.order)
                return *a.order < *b.order;
            return a.id < b.id;
        });
        return list;
    }
    QList<models::Rule> rulesOf(std::optional<qint64> profileId, std::optional<models::RuleScene> scene) const
    {
        QList<models::Rule> out;
        for (const auto &l : rules)
            if (l.profileId == profileId && l.scene == scene)
                out << l.rule;
        std::stable_sort(out.begin(), out.end(),
                         [](const models::Rule &a, const models::Rule &b) { return a.order.value_or("") < b.order.value_or(""); });
        return out;
    }
    QList<models::ProxyGroup> groupsOf(qint64 profileId) const
    {
        QList<models::ProxyGroup> out;
        for (const auto &g : groups)
            if (g.profileId == profileId)
                out << g;
        std::stable_sort(out.begin(), out.end(), [](const models::ProxyGroup &a, const models::ProxyGroup &b) {
            if (a.order.has_value() != b.order.has_value())
                return a.order.has_value();
            return a.order.value_or("") < b.order.value_or("");
        });
        return out;
    }

    // ---- DataStore
    Stop watchProfiles(OnData<QList<models::Profile>> onData, OnError) override
    {
        return addWatch<QList<models::Profile>>([this] { return sortedProfiles(); }, onData);
    }
    QFuture<QList<models::Profile>> queryProfiles() override { return ready(sortedProfiles()); }
    QFuture<void> putProfile(const models::Profile &p) override
    {
        return write(QStringLiteral("putProfile %1").arg(p.id), [this, p] {
            for (auto &e : profiles)
                if (e.id == p.id) {
                    e = p;
                    return;
                }
            profiles << p;
        });
    }
    QFuture<void> deleteProfile(qint64 id) override
    {
        return write(QStringLiteral("deleteProfile %1").arg(id), [this, id] {
            profiles.removeIf([id](const models::Profile &p) { return p.id == id; });
        });
    }
    QFuture<void> putProfiles(const QList<models::Profile> &list) override
    {
        QStringList ids;
        for (const auto &p : list)
            ids << QStringLiteral("%1@%2").arg(p.id).arg(p.order.value_or(-1));
        return write(QStringLiteral("putProfiles %1").arg(ids.join(',')), [this, list] {
            for (const auto &p : list)
                for (auto &e : profiles)
                    if (e.id == p.id)
                        e = p;
        });
    }
    QFuture<void> setAllProfiles(const QList<models::Profile> &list) override
    {
        return write(QStringLiteral("setAllProfiles %1").arg(list.size()), [this, list] {
            profiles.clear();
            for (qsizetype i = 0; i < list.size(); ++i) {
                auto p = list[i];
                p.order = i;
                profiles << p;
            }
        });
    }

    Stop watchScripts(OnData<QList<models::Script>> onData, OnError) override
    {
        return addWatch<QList<models::Script>>([this] { return scripts; }, onData);
    }
    QFuture<std::optional<models::Script>> getScript(qint64 id) override
    {
        return ready(models::ScriptsExt::get(scripts, id));
    }
    QFuture<void> putScript(const models::Script &s) override
    {
        return write(QStringLiteral("putScript %1").arg(s.id), [this, s] {
            for (auto &e : scripts)
                if (e.id == s.id) {
                    e = s;
                    return;
                }
            scripts << s;
        });
    }
    QFuture<void> deleteScript(qint64 id) override
    {
        return write(QStringLiteral("deleteScript %1").arg(id),
                     [this, id] { scripts.removeIf([id](const models::Script &s) { return s.id == id; }); });
    }

    Stop watchRules(std::optional<qint64> profileId, std::optional<models::RuleScene> scene,
                    OnData<QList<models::Rule>> onData, OnError) override
    {
        return addWatch<QList<models::Rule>>([this, profileId, scene] { return rulesOf(profileId, scene); }, onData);
    }
    Stop watchCustomRulesCount(qint64 profileId, OnData<qint64> onData, OnError) override
    {
        return addWatch<qint64>([this, profileId] { return qint64(rulesOf(profileId, models::RuleScene::custom).size()); },
                                onData);
    }
    QFuture<QList<models::Rule>> queryAddedRules(qint64 profileId) override
    {
        return ready(rulesOf(profileId, models::RuleScene::added));
    }
    QFuture<QList<models::Rule>> queryCustomRules(qint64 profileId) override
    {
        return ready(rulesOf(profileId, models::RuleScene::custom));
    }
    QFuture<void> putRule(const models::Rule &rule, std::optional<qint64> profileId,
                          std::optional<models::RuleScene> scene) override
    {
        return write(QStringLiteral("putRule %1").arg(rule.id), [=, this] {
            for (auto &l : rules)
                if (l.rule.id == rule.id && l.profileId == profileId && l.scene == scene) {
                    l.rule = rule;
                    return;
                }
            rules << RuleLink{rule, profileId, scene};
        });
    }
    QFuture<void> orderRule(const QString &key, qint64 ruleId, std::optional<qint64> profileId,
                            std::optional<models::RuleScene> scene) override
    {
        return write(QStringLiteral("orderRule %1 %2").arg(ruleId).arg(key), [=, this] {
            for (auto &l : rules)
                if (l.rule.id == ruleId && l.profileId == profileId && l.scene == scene)
                    l.rule.order = key;
        });
    }
    QFuture<void> deleteRules(const QSet<qint64> &ids) override
    {
        return write(QStringLiteral("deleteRules %1").arg(ids.size()),
                     [this, ids] { rules.removeIf([&](const RuleLink &l) { return ids.contains(l.rule.id); }); });
    }
    QFuture<void> putDisabledLink(qint64 profileId, qint64 ruleId) override
    {
        models::Rule r;
        r.id = ruleId;
        return write(QStringLiteral("putDisabledLink %1").arg(ruleId), [=, this] {
            for (const auto &l : rules)
                if (l.rule.id == ruleId && l.profileId == profileId && l.scene == models::RuleScene::disabled)
                    return;
            rules << RuleLink{r, profileId, models::RuleScene::disabled};
        });
    }
    QFuture<void> deleteDisabledLink(qint64 profileId, qint64 ruleId) override
    {
        return write(QStringLiteral("deleteDisabledLink %1").arg(ruleId), [=, this] {
            rules.removeIf([&](const RuleLink &l) {
                return l.rule.id == ruleId && l.profileId == profileId && l.scene == models::RuleScene::disabled;
            });
        });
    }
    QFuture<void> renameCustomRuleTarget(qint64 profileId, const QString &newTarget, const QString &oldTarget) override
    {
        return write(QStringLiteral("renameCustomRuleTarget %1>%2").arg(oldTarget, newTarget), [=, this] {
            for (auto &l : rules)
                if (l.profileId == profileId && l.scene == models::RuleScene::custom && l.rule.ruleTarget == oldTarget)
                    l.rule.ruleTarget = newTarget;
        });
    }

    Stop watchProxyGroups(qint64 profileId, OnData<QList<models::ProxyGroup>> onData, OnError) override
    {
        return addWatch<QList<models::ProxyGroup>>([this, profileId] { return groupsOf(profileId); }, onData);
    }
    Stop watchProxyGroupsCount(qint64 profileId, OnData<qint64> onData, OnError) override
    {
        return addWatch<qint64>([this, profileId] { return qint64(groupsOf(profileId).size()); }, onData);
    }
    QFuture<QList<models::ProxyGroup>> queryProxyGroups(qint64 profileId) override { return ready(groupsOf(profileId)); }
    QFuture<void> putProxyGroup(qint64 profileId, const models::ProxyGroup &group) override
    {
        auto g = group;
        g.profileId = profileId;
        return write(QStringLiteral("putProxyGroup %1").arg(group.name), [this, g] {
            for (auto &e : groups)
                if (e.id == g.id) {
                    e = g;
                    return;
                }
            groups << g;
        });
    }
    QFuture<void> orderProxyGroup(qint64 profileId, const QString &key, const models::ProxyGroup &group) override
    {
        auto g = group;
        g.profileId = profileId;
        g.order = key;
        return write(QStringLiteral("orderProxyGroup %1 %2").arg(group.name, key), [this, g] {
            for (auto &e : groups)
                if (e.id == g.id)
                    e = g;
        });
    }
    QFuture<void> deleteProxyGroups(qint64 profileId, const QString &name) override
    {
        return write(QStringLiteral("deleteProxyGroups %1").arg(name), [=, this] {
            groups.removeIf([&](const models::ProxyGroup &g) { return g.profileId == profileId && g.name == name; });
        });
    }
    QFuture<void> renameProxies(qint64 profileId, const QString &newName, const QString &oldName) override
    {
        return write(QStringLiteral("renameProxies %1>%2").arg(oldName, newName), [=, this] {
            for (auto &g : groups)
                if (g.profileId == profileId && g.proxies)
                    for (auto &p : *g.proxies)
                        if (p == oldName)
                            p = newName;
        });
    }
    QFuture<void> setProfileCustomData(qint64 profileId, const QList<models::ProxyGroup> &newGroups,
                                       const QList<models::Rule> &newRules) override
    {
        return write(QStringLiteral("setProfileCustomData %1 %2/%3").arg(profileId).arg(newGroups.size()).arg(newRules.size()),
                     [=, this] {
                         groups.removeIf([&](const models::ProxyGroup &g) { return g.profileId == profileId; });
                         const auto groupKeys = common::Indexing::generateNKeysBetween(int(newGroups.size()));
                         for (qsizetype i = 0; i < newGroups.size(); ++i) {
                             auto g = newGroups[i];
                             g.profileId = profileId;
                             g.order = groupKeys[i];
                             groups << g;
                         }
                         rules.removeIf([&](const RuleLink &l) {
                             return l.profileId == profileId && l.scene == models::RuleScene::custom;
                         });
                         const auto ruleKeys = common::Indexing::generateNKeysBetween(int(newRules.size()));
                         for (qsizetype i = 0; i < newRules.size(); ++i) {
                             auto r = newRules[i];
                             r.order = ruleKeys[i];
                             rules << RuleLink{r, profileId, models::RuleScene::custom};
                         }
                     });
    }
    QFuture<void> recordIcon(const QString &url) override
    {
        writes << QStringLiteral("recordIcon %1").arg(url);
        iconRecords.removeAll(url);
        iconRecords.prepend(url);
        return done();
    }
    QFuture<QStringList> queryIconRecords(const QString &text) override
    {
        QStringList out;
        for (const auto &url : iconRecords)
            if (url.contains(text, Qt::CaseInsensitive))
                out << url;
        return ready(out);
    }
};

/// The core's answers, set by the test.
class FakeCoreQueries final : public CoreQueries
{
public:
    std::map<qint64, models::Json> configs;
    QList<models::ExternalProvider> providers;
    int getConfigCalls = 0;
    QCoro::Task<models::Json> getConfig(qint64 profileId) override
    {
        ++getConfigCalls;
        auto it = configs.find(profileId);
        if (it == configs.end())
            throw std::runtime_error("profile not found");
        co_return it->second;
    }
    QCoro::Task<QList<models::ExternalProvider>> getExternalProviders() override { co_return providers; }
};

/// A lookup that answers when the test says so.
class FakeIpLookup final : public IpLookup
{
public:
    struct Call {
        common::CancelToken token;
        std::shared_ptr<QPromise<models::Result<models::IpInfo>>> promise;
    };
    std::vector<Call> calls;
    QCoro::Task<models::Result<models::IpInfo>> checkIp(common::CancelToken token) override
    {
        auto promise = std::make_shared<QPromise<models::Result<models::IpInfo>>>();
        promise->start();
        calls.push_back({token, promise});
        auto future = promise->future();
        co_return co_await future;
    }
    void answer(std::size_t index, std::optional<models::IpInfo> info)
    {
        auto &p = *calls.at(index).promise;
        p.addResult(info ? models::Result<models::IpInfo>::success(*info)
                         : models::Result<models::IpInfo>{std::nullopt, models::ResultType::success, {}});
        p.finish();
    }
};

/// A container with fake services and a hand-driven clock.
struct Harness {
    std::shared_ptr<quorvel::testing::FakeTimerSource> timers = std::make_shared<quorvel::testing::FakeTimerSource>();
    std::shared_ptr<common::Debouncer> debouncer = std::make_shared<common::Debouncer>(*timers);
    std::shared_ptr<FakeDataStore> store = std::make_shared<FakeDataStore>();
    std::shared_ptr<FakeCoreQueries> core = std::make_shared<FakeCoreQueries>();
    std::shared_ptr<FakeIpLookup> ip = std::make_shared<FakeIpLookup>();
    std::vector<std::function<void()>> posted;

    std::vector<st::Override> services() const
    {
        auto timersCopy = timers;
        return {
            dataStoreProvider.overrideWithValue(store),
            coreQueriesProvider.overrideWithValue(core),
            ipLookupProvider.overrideWithValue(ip),
            debouncerProvider.overrideWithValue(debouncer),
            timerSourceProvider.overrideWithValue(timers),
            clockProvider.overrideWithValue([timersCopy] { return qint64(timersCopy->now().count()); }),
        };
    }

    std::unique_ptr<st::Container> make(std::vector<st::Override> extra = {})
    {
        auto all = services();
        for (auto &o : extra)
            all.push_back(std::move(o));
        auto c = std::make_unique<st::Container>(std::move(all));
        c->setPostHook([this](std::function<void()> fn) { posted.push_back(std::move(fn)); });
        return c;
    }

    /// Runs the next-turn work (disposals) and the queued deliveries.
    void turn()
    {
        spin();
        while (!posted.empty()) {
            auto now = std::move(posted);
            posted.clear();
            for (auto &f : now)
                f();
        }
    }

    void advance(int ms) { timers->advance(std::chrono::milliseconds(ms)); }
};

} // namespace quorvel::providers::testing

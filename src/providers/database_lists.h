// The database-backed lists: profiles, scripts, rules and custom proxy groups.
// Each follows a watched query. A change is made to the list in memory first
// and written in the background; when the write fails, the list of that very
// operation is put back and the failure is logged.
#pragma once

#include "providers/services.h"

#include <QFuture>

#include <optional>
#include <utility>

namespace quorvel::providers {

template <typename T>
using AsyncList = st::AsyncValue<QList<T>>;

namespace detail {
/// Logs a failed write and hands it to `restore` on the UI thread.
/// `settled`, when given, runs once the write has ended either way (after `restore`).
void afterWrite(QFuture<void> write, std::weak_ptr<const void> alive, std::function<void()> restore,
                const QString &what, std::function<void()> settled = {});

/// A list's own writes on their way, and the query's results held back meanwhile.
/// The database answers each write's watch before the write has finished, so a
/// result computed after the first of two quick writes arrives while the second
/// is still on its way. Shown, it would put older rows over the newer list, and
/// an action reading the list then would write them back. So while writes are on
/// their way the query's newest result waits, and it is taken once the last one
/// has ended (failed ones included: by then it is the newest word on the rows).
template <typename V>
class OwnWrites
{
public:
    [[nodiscard]] bool writing() const { return m_pending > 0; }
    /// Keeps the query's result while writing (true); otherwise it is the caller's to show.
    bool hold(V result)
    {
        if (!writing())
            return false;
        m_held = std::move(result);
        return true;
    }
    /// Forgets a held result: the query changed, or its newest answer was an error.
    void drop() { m_held.reset(); }
    /// Follows one write: a failure is logged and `restore` runs; after the last
    /// write `take` gets the result held back, if any. Both run only while `alive`.
    void track(QFuture<void> write, std::weak_ptr<const void> alive, std::function<void()> restore,
               const QString &what, std::function<void(V)> take)
    {
        ++m_pending;
        afterWrite(std::move(write), std::move(alive), std::move(restore), what, [this, take = std::move(take)] {
            if (--m_pending > 0 || !m_held)
                return;
            take(*std::exchange(m_held, std::nullopt));
        });
    }

private:
    int m_pending = 0;
    std::optional<V> m_held;
};
} // namespace detail

/// A notifier whose state is an asynchronous list that follows a watched query.
template <typename T>
class AsyncListNotifier : public st::Notifier<AsyncList<T>>
{
public:
    /// The list the state carries (also while loading or after an error), or empty.
    [[nodiscard]] QList<T> value() const
    {
        const auto s = this->state();
        return s.value() ? *s.value() : QList<T>{};
    }
    /// Makes the state data holding the list.
    void setValue(QList<T> list) { this->setState(AsyncList<T>::data(std::move(list))); }

    AsyncList<T> build(st::Ref &ref) override
    {
        const auto gen = ++m_generation;
        m_writes.drop(); // a result of the query before
        auto previous = this->currentState();
        auto store = ref.watch(dataStoreProvider);
        auto stop = subscribe(
            *store,
            [this, alive = this->aliveToken(), gen](QList<T> list) {
                if (!alive.expired() && gen == m_generation && !m_writes.hold(list))
                    setValue(std::move(list));
            },
            [this, alive = this->aliveToken(), gen](std::exception_ptr e) {
                if (alive.expired() || gen != m_generation)
                    return;
                m_writes.drop();
                auto cur = this->currentState();
                this->setState(AsyncList<T>::error(e, cur ? cur->value() : std::nullopt));
            });
        if (stop)
            ref.onDispose(std::move(stop));
        return AsyncList<T>::loading(previous ? previous->value() : std::nullopt);
    }

protected:
    virtual DataStore::Stop subscribe(DataStore &store, DataStore::OnData<QList<T>> onData,
                                      DataStore::OnError onError) = 0;

    [[nodiscard]] std::shared_ptr<DataStore> store() const { return this->container().read(dataStoreProvider); }

    /// The write pattern: the new list now, the write after, the snapshot back on
    /// failure, and the query followed again once no write of the list's own is on its way.
    void commit(const QList<T> &snapshot, QFuture<void> write, const QString &what)
    {
        m_writes.track(
            std::move(write), this->aliveToken(), [this, snapshot] { setValue(snapshot); }, what,
            [this](QList<T> newest) { setValue(std::move(newest)); });
    }

private:
    std::uint64_t m_generation = 0;
    detail::OwnWrites<QList<T>> m_writes;
};

// ---------------------------------------------------------------------------
// Profiles and scripts

/// The profiles in the user's order; every operation changes the list at once.
/// While its own writes are on their way, the query's results are held back
/// (see `detail::OwnWrites`).
class Profiles : public st::Notifier<QList<models::Profile>>
{
public:
    QList<models::Profile> build(st::Ref &ref) override;
    void put(const models::Profile &profile);
    void del(qint64 id);
    void reorder(const QList<models::Profile> &profiles);
    void setAndReorder(const QList<models::Profile> &profiles);
    void updateProfile(qint64 id, const std::function<models::Profile(const models::Profile &)> &fn);

private:
    void commit(const QList<models::Profile> &snapshot, QFuture<void> write, const QString &what);
    detail::OwnWrites<QList<models::Profile>> m_writes;
};

class Scripts : public AsyncListNotifier<models::Script>
{
public:
    void put(const models::Script &script);
    void del(qint64 id);
    /// Whether a script has exactly this label (case-sensitive).
    [[nodiscard]] bool isExits(const QString &label) const;

protected:
    DataStore::Stop subscribe(DataStore &store, DataStore::OnData<QList<models::Script>> onData,
                              DataStore::OnError onError) override;
};

// ---------------------------------------------------------------------------
// Rules and custom proxy groups

/// The rules of one place (global, or a profile's added or custom scene).
class RuleListNotifier : public AsyncListNotifier<models::Rule>
{
public:
    RuleListNotifier(std::optional<qint64> profileId, std::optional<models::RuleScene> scene)
        : m_profileId(profileId), m_scene(scene)
    {
    }
    void put(const models::Rule &rule);
    void delAll(const QSet<qint64> &ruleIds);
    /// Moves one rule (new index counted before the removal) and keys it between its neighbours.
    void order(int oldIndex, int newIndex);

protected:
    DataStore::Stop subscribe(DataStore &store, DataStore::OnData<QList<models::Rule>> onData,
                              DataStore::OnError onError) override;

private:
    std::optional<qint64> m_profileId;
    std::optional<models::RuleScene> m_scene;
};

class GlobalRules : public RuleListNotifier
{
public:
    GlobalRules() : RuleListNotifier(std::nullopt, std::nullopt) {}
};
class ProfileAddedRules : public RuleListNotifier
{
public:
    explicit ProfileAddedRules(qint64 profileId) : RuleListNotifier(profileId, models::RuleScene::added) {}
};
class ProfileCustomRules : public RuleListNotifier
{
public:
    explicit ProfileCustomRules(qint64 profileId) : RuleListNotifier(profileId, models::RuleScene::custom) {}
};

class ProfileDisabledRuleIds : public AsyncListNotifier<qint64>
{
public:
    explicit ProfileDisabledRuleIds(qint64 profileId) : m_profileId(profileId) {}
    void put(qint64 ruleId);
    void del(qint64 ruleId);

protected:
    DataStore::Stop subscribe(DataStore &store, DataStore::OnData<QList<qint64>> onData,
                              DataStore::OnError onError) override;

private:
    qint64 m_profileId;
};

class ProxyGroups : public AsyncListNotifier<models::ProxyGroup>
{
public:
    explicit ProxyGroups(qint64 profileId) : m_profileId(profileId) {}
    /// False (nothing changed) when another group of the list has the name.
    bool put(const models::ProxyGroup &group);
    void del(const QString &name);
    void order(int oldIndex, int newIndex);

protected:
    DataStore::Stop subscribe(DataStore &store, DataStore::OnData<QList<models::ProxyGroup>> onData,
                              DataStore::OnError onError) override;

private:
    qint64 m_profileId;
};

/// The list with the element moved as reorderable lists report it: the new
/// index counts positions before the removal.
template <typename T>
QList<T> moved(QList<T> list, int oldIndex, int newIndex)
{
    if (oldIndex < 0 || oldIndex >= list.size() || newIndex < 0 || newIndex > list.size())
        throw std::out_of_range("move outside the list");
    T item = list.takeAt(oldIndex);
    list.insert(oldIndex < newIndex ? newIndex - 1 : newIndex, std::move(item));
    return list;
}

// ---------------------------------------------------------------------------
// Descriptors

template <typename T>
st::EqFn<AsyncList<T>> carriedListEq()
{
    return [](const AsyncList<T> &a, const AsyncList<T> &b) { return st::carriedValueEquals(a, b); };
}

extern const st::StreamProvider<QList<models::Profile>> profilesStreamProvider;
extern const st::NotifierProvider<Profiles> profilesProvider;
extern const st::NotifierProvider<Scripts> scriptsProvider;
/// The script with that id from the scripts list, or none (also for no id).
extern const st::ComputedFamily<st::AsyncValue<std::optional<models::Script>>, std::optional<qint64>> scriptProvider;

extern const st::NotifierProvider<GlobalRules> globalRulesProvider;
extern const st::NotifierFamily<ProfileAddedRules, qint64> profileAddedRulesProvider;
extern const st::NotifierFamily<ProfileCustomRules, qint64> profileCustomRulesProvider;
extern const st::NotifierFamily<ProfileDisabledRuleIds, qint64> profileDisabledRuleIdsProvider;
extern const st::NotifierFamily<ProxyGroups, qint64> proxyGroupsProvider;
extern const st::NotifierFamily<st::StreamNotifier<qint64>, qint64> customRulesCountProvider;
extern const st::NotifierFamily<st::StreamNotifier<qint64>, qint64> proxyGroupsCountProvider;

} // namespace quorvel::providers

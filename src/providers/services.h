// The services the providers reach: the local database, the core, the
// public-IP lookup, timers and the clock. Each is a keep-alive provider whose
// own build fails; the application installs the real ones as overrides when
// it makes the container, and tests install fakes the same way.
#pragma once

#include "providers/state/container.h"

#include "models/core_protocol.h"
#include "models/profile.h"
#include "models/proxy_group.h"
#include "models/rule.h"
#include "models/runtime.h"

#include <QFuture>
#include <QSet>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

namespace quorvel::models {
/// The debug name of a family member keyed by an enumeration shows the value's name.
template <ModelEnum E>
QString stateArgText(E value)
{
    return QString::fromLatin1(enumName(value).data(), qsizetype(enumName(value).size()));
}
} // namespace quorvel::models

namespace quorvel::common {
class CancelToken;
class Debouncer;
class TimerSource;
} // namespace quorvel::common

namespace quorvel::providers {

namespace st = quorvel::state;
using st::Lifetime;

/// What the database-backed lists read and write. Watches deliver the current
/// rows and then the rows after every write of their tables, always later on
/// the UI thread, never inside the call that starts them.
class DataStore
{
public:
    using Stop = std::function<void()>;
    template <typename T>
    using OnData = std::function<void(T)>;
    using OnError = std::function<void(std::exception_ptr)>;

    virtual ~DataStore() = default;

    // Profiles, by order (unordered last), then id.
    virtual Stop watchProfiles(OnData<QList<models::Profile>> onData, OnError onError) = 0;
    virtual QFuture<QList<models::Profile>> queryProfiles() = 0;
    virtual QFuture<void> putProfile(const models::Profile &profile) = 0;
    virtual QFuture<void> deleteProfile(qint64 id) = 0;
    /// Upserts the profiles as given (their `order` included), in one batch.
    virtual QFuture<void> putProfiles(const QList<models::Profile> &profiles) = 0;
    /// The table then holds exactly these profiles, `order` = position.
    virtual QFuture<void> setAllProfiles(const QList<models::Profile> &profiles) = 0;

    // Scripts (their metadata; the text lives in a file).
    virtual Stop watchScripts(OnData<QList<models::Script>> onData, OnError onError) = 0;
    virtual QFuture<std::optional<models::Script>> getScript(qint64 id) = 0;
    virtual QFuture<void> putScript(const models::Script &script) = 0;
    virtual QFuture<void> deleteScript(qint64 id) = 0;

    // Rules with their links: global (no profile, no scene) or a profile's scene.
    virtual Stop watchRules(std::optional<qint64> profileId, std::optional<models::RuleScene> scene,
                            OnData<QList<models::Rule>> onData, OnError onError) = 0;
    virtual Stop watchCustomRulesCount(qint64 profileId, OnData<qint64> onData, OnError onError) = 0;
    virtual QFuture<QList<models::Rule>> queryAddedRules(qint64 profileId) = 0;
    virtual QFuture<QList<models::Rule>> queryCustomRules(qint64 profileId) = 0;
    virtual QFuture<void> putRule(const models::Rule &rule, std::optional<qint64> profileId,
                                  std::optional<models::RuleScene> scene) = 0;
    virtual QFuture<void> orderRule(const QString &orderKey, qint64 ruleId, std::optional<qint64> profileId,
                                    std::optional<models::RuleScene> scene) = 0;
    virtual QFuture<void> deleteRules(const QSet<qint64> &ruleIds) = 0;
    virtual QFuture<void> putDisabledLink(qint64 profileId, qint64 ruleId) = 0;
    virtual QFuture<void> deleteDisabledLink(qint64 profileId, qint64 ruleId) = 0;
    virtual QFuture<void> renameCustomRuleTarget(qint64 profileId, const QString &newTarget,
                                                 const QString &oldTarget) = 0;

    // A profile's custom proxy groups, by order key (unkeyed last).
    virtual Stop watchProxyGroups(qint64 profileId, OnData<QList<models::ProxyGroup>> onData, OnError onError) = 0;
    virtual Stop watchProxyGroupsCount(qint64 profileId, OnData<qint64> onData, OnError onError) = 0;
    virtual QFuture<QList<models::ProxyGroup>> queryProxyGroups(qint64 profileId) = 0;
    virtual QFuture<void> putProxyGroup(qint64 profileId, const models::ProxyGroup &group) = 0;
    virtual QFuture<void> orderProxyGroup(qint64 profileId, const QString &orderKey,
                                          const models::ProxyGroup &group) = 0;
    virtual QFuture<void> deleteProxyGroups(qint64 profileId, const QString &name) = 0;
    virtual QFuture<void> renameProxies(qint64 profileId, const QString &newName, const QString &oldName) = 0;
    /// The profile's custom groups and custom rules both replaced in one batch
    /// (groups keyed afresh in the given order; rules left unlinked are deleted).
    virtual QFuture<void> setProfileCustomData(qint64 profileId, const QList<models::ProxyGroup> &groups,
                                               const QList<models::Rule> &rules) = 0;

    virtual QFuture<void> recordIcon(const QString &url) = 0;
    /// The recorded icon texts containing `text` as SQL LIKE matches it (ASCII
    /// letters in either case; all for an empty text), most recently used first.
    virtual QFuture<QStringList> queryIconRecords(const QString &text) = 0;
};

/// The core calls the providers make themselves.
class CoreQueries
{
public:
    virtual ~CoreQueries() = default;
    /// The profile's configuration as the core parses it, its rules under "rules".
    virtual QCoro::Task<models::Json> getConfig(qint64 profileId) = 0;
    virtual QCoro::Task<QList<models::ExternalProvider>> getExternalProviders() = 0;
};

/// The public-IP lookup (several geolocation services at once).
class IpLookup
{
public:
    virtual ~IpLookup() = default;
    virtual QCoro::Task<models::Result<models::IpInfo>> checkIp(common::CancelToken token) = 0;
};

/// Milliseconds since the epoch.
using Clock = std::function<qint64()>;

namespace detail {
template <typename T>
std::function<T(st::Ref &)> mustBeOverridden(const char *name)
{
    return [name](st::Ref &) -> T { throw std::logic_error(std::string(name) + " must be overridden"); };
}
} // namespace detail

// Providers are declared in headers and defined in a .cpp file, here and in
// every provider and action header: a definition in a header makes each file
// that includes it compile the provider's node and notifier classes and its
// build function again, and with the sanitizers on that cost gigabytes of
// compiler memory per file.
extern const st::Computed<std::shared_ptr<DataStore>> dataStoreProvider;
extern const st::Computed<std::shared_ptr<CoreQueries>> coreQueriesProvider;
extern const st::Computed<std::shared_ptr<IpLookup>> ipLookupProvider;
extern const st::Computed<std::shared_ptr<common::Debouncer>> debouncerProvider;
extern const st::Computed<std::shared_ptr<common::TimerSource>> timerSourceProvider;
extern const st::Computed<Clock> clockProvider;

} // namespace quorvel::providers

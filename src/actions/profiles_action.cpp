#include "actions/profiles_action.h"
#include "actions/action_log.h"

#include "actions/setup_action.h"

#include "common/app_path.h"
#include "common/common_print.h"
#include "common/file_ext.h"
#include "common/profile_service.h"
#include "common/redact.h"
#include "core/yaml/yaml_reader.h"
#include "l10n/app_localizations.h"
#include "providers/database_lists.h"
#include "providers/derived_state.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "providers/view_providers.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <QStringDecoder>

namespace quorvel::actions {

namespace {

using Json = models::Json;

// The text of a failure for the log. A server's error page may echo the
// request, tokens included, and such a page becomes the error's text.
QString errorText(const std::exception &e)
{
    return common::redactAddressesIn(QString::fromUtf8(e.what()));
}

/// The plan's name when it has one, else the default label.
QString subscriptionLabel(const QuorvelSubscription &subscription)
{
    if (subscription.planName && !subscription.planName->isEmpty())
        return *subscription.planName;
    return QString::fromLatin1(ProfilesAction::kQuorvelLabel);
}

// ---- reading the downloaded subscription

/// A value that must be a list is something else: the file is not what the
/// choices can be read from, and the previous choices stand.
struct NotAList : std::runtime_error {
    NotAList() : std::runtime_error("not a list") {}
};

/// A scalar as a name; none for null, maps and lists.
std::optional<QString> scalarText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_boolean())
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    if (value.is_number())
        return QString::fromStdString(value.dump());
    return std::nullopt;
}

/// The list under `key`; none when the key is absent (or null); throws when it is something else.
const Json *listAt(const Json &map, const char *key)
{
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return nullptr;
    if (!it->is_array())
        throw NotAList();
    return &*it;
}

std::optional<QString> nameOf(const Json &entry)
{
    const auto it = entry.find("name");
    if (it == entry.end())
        return std::nullopt;
    return scalarText(*it);
}

QList<std::optional<QString>> membersOf(const Json &list)
{
    QList<std::optional<QString>> members;
    for (const auto &member : list)
        members.append(scalarText(member));
    return members;
}

/// `body` under a guarded run (with the busy flag of `tag` when `loading`);
/// its value, or none when it failed. Every argument of the co_await is a
/// named object: GCC 12 destroys temporaries of a co_await expression twice.
template <typename T>
QCoro::Task<std::optional<T>> guardedValue(UiServices &ui, std::function<QCoro::Task<T>()> body, bool loading,
                                           std::optional<models::LoadingTag> tag, RunOptions options)
{
    auto result = std::make_shared<std::optional<T>>();
    UiServices::Body run = [result, body]() -> QCoro::Task<> {
        auto running = body();
        *result = co_await running;
    };
    auto guarded = loading ? ui.loadingRun(run, tag, options) : ui.safeRun(run, options);
    co_await guarded;
    co_return std::move(*result);
}

/// The profiles deleted in this process. The profile list follows the
/// database's stream and can, for a moment, miss a profile that exists; an
/// update that took that for a deletion dropped its download and removed the
/// profile's file. A profile counts as deleted only when it was deleted.
QSet<qint64> &deletedProfileIds()
{
    static QSet<qint64> ids;
    return ids;
}

} // namespace

// ---------------------------------------------------------------------------
// The real sources

QCoro::Task<panel::QuorvelDownloadedProfile> AppProfileSources::downloadProfile(QString url)
{
    auto downloading = m_auth.downloadProfile(std::move(url));
    co_return co_await downloading;
}

bool AppProfileSources::hasSession() const
{
    return m_auth.sessionNotifier.value().has_value();
}

QCoro::Task<bool> AppProfileSources::restoreSession()
{
    auto restoring = m_auth.restoreSession();
    const auto session = co_await restoring;
    co_return session.has_value();
}

QCoro::Task<> AppProfileSources::ensureApiConfig()
{
    auto ensuring = m_auth._ensureApiConfig(false);
    co_await ensuring;
}

QCoro::Task<models::Profile> AppProfileSources::saveFile(models::Profile profile, QByteArray bytes)
{
    auto saving = m_profiles.saveFile(std::move(profile), std::move(bytes));
    co_return co_await saving;
}

QCoro::Task<models::Profile> AppProfileSources::update(models::Profile profile)
{
    auto updating = m_profiles.update(std::move(profile));
    co_return co_await updating;
}

QString AppProfileSources::profilePath(qint64 id) const
{
    return m_paths.getProfilePath(QString::number(id));
}

QString AppProfileSources::providersDirPath(qint64 id) const
{
    return m_paths.getProvidersDirPath(QString::number(id));
}

// ---------------------------------------------------------------------------
// Adding

QCoro::Task<> ProfilesAction::addProfileFormURL(QString url)
{
    const auto alive = aliveToken();
    if (ui().canPop())
        ui().popUntilFirst();
    container().notifier(providers::currentPageLabelProvider)->setState(models::PageLabel::proxies);
    const auto sources = container().read(profileSourcesProvider);
    const l10n::AppLocalizations texts;
    // The body and the options are named: GCC 12 destroys temporaries of a
    // co_await expression twice.
    std::function<QCoro::Task<models::Profile>()> body = [sources, url]() -> QCoro::Task<models::Profile> {
        auto downloading = sources->downloadProfile(url);
        const auto downloaded = co_await downloading;
        auto fresh = models::Profile::normal(std::nullopt, url);
        fresh.subscriptionInfo = models::SubscriptionInfo::formHString(downloaded.subscriptionUserInfo);
        auto saving = sources->saveFile(std::move(fresh), downloaded.bytes);
        co_return co_await saving;
    };
    const RunOptions options{false, texts.addProfile()};
    auto profile = co_await guardedValue<models::Profile>(ui(), body, true, models::LoadingTag::profiles, options);
    if (alive.expired() || !profile)
        co_return;
    putProfile(*profile);
}

QCoro::Task<> ProfilesAction::addProfileFormFile()
{
    const auto alive = aliveToken();
    auto &services = ui();
    std::function<QCoro::Task<std::optional<common::PickedFile>>()> pick = [&services]() {
        return services.pickFile();
    };
    const RunOptions silent;
    const auto picked =
        co_await guardedValue<std::optional<common::PickedFile>>(services, pick, false, std::nullopt, silent);
    if (alive.expired() || !picked || !*picked)
        co_return;
    const common::PickedFile file = **picked;
    if (!file.bytes || file.bytes->isEmpty())
        co_return;
    if (ui().canPop())
        ui().popUntilFirst();
    container().notifier(providers::currentPageLabelProvider)->setState(models::PageLabel::proxies);
    const auto sources = container().read(profileSourcesProvider);
    const l10n::AppLocalizations texts;
    std::function<QCoro::Task<models::Profile>()> body = [sources, file]() -> QCoro::Task<models::Profile> {
        // No address: a profile made from a file is never downloaded again.
        auto fresh = models::Profile::normal(file.name);
        auto saving = sources->saveFile(std::move(fresh), *file.bytes);
        co_return co_await saving;
    };
    const RunOptions options{false, texts.addProfile()};
    auto profile = co_await guardedValue<models::Profile>(ui(), body, true, models::LoadingTag::profiles, options);
    if (alive.expired() || !profile)
        co_return;
    putProfile(*profile);
}

QCoro::Task<> ProfilesAction::addProfileFormQrCode()
{
    const auto alive = aliveToken();
    auto &services = ui();
    std::function<QCoro::Task<std::optional<QString>>()> pick = [&services]() {
        return services.pickConfigQrCode();
    };
    const RunOptions silent;
    const auto text = co_await guardedValue<std::optional<QString>>(services, pick, false, std::nullopt, silent);
    if (alive.expired() || !text || !*text)
        co_return;
    auto task = addProfileFormURL(**text); // not awaited: the import shows its own progress
    Q_UNUSED(task);
}

void ProfilesAction::putProfile(const models::Profile &profile)
{
    container().notifier(providers::profilesProvider)->put(profile);
    auto current = container().notifier(providers::currentProfileIdProvider);
    if (!current->state().has_value())
        current->setState(profile.id);
}

// ---------------------------------------------------------------------------
// Updating

bool ProfilesAction::exists(qint64 id) const
{
    const auto profiles = container().read(providers::profilesProvider);
    return std::any_of(profiles.begin(), profiles.end(), [id](const models::Profile &p) { return p.id == id; });
}

void ProfilesAction::setUpdating(const models::Profile &profile, bool updating)
{
    container().notifier(providers::isUpdatingProvider(models::ProfileExtension::updatingKey(profile)))
        ->setState(updating);
}

QCoro::Task<models::Profile> ProfilesAction::_updateProfile(models::Profile profile)
{
    const auto sources = container().read(profileSourcesProvider);
    bool session = sources->hasSession();
    if (!session) {
        auto restoring = sources->restoreSession();
        session = co_await restoring;
    }
    if (session && !profile.url.isEmpty()) {
        auto downloading = sources->downloadProfile(profile.url);
        const auto downloaded = co_await downloading;
        profile.subscriptionInfo = models::SubscriptionInfo::formHString(downloaded.subscriptionUserInfo);
        auto saving = sources->saveFile(std::move(profile), downloaded.bytes);
        co_return co_await saving;
    }
    auto updating = sources->update(std::move(profile));
    co_return co_await updating;
}

QCoro::Task<> ProfilesAction::updateProfile(models::Profile profile, bool showLoading)
{
    const auto alive = aliveToken();
    if (showLoading)
        setUpdating(profile, true);
    // What the editor changed is kept even when the download then fails.
    container().notifier(providers::profilesProvider)->put(profile);
    std::exception_ptr failure;
    try {
        auto updating = _updateProfile(profile);
        const auto fresh = co_await updating;
        if (alive.expired())
            co_return;
        if (exists(fresh.id) || !deletedProfileIds().contains(fresh.id)) {
            container().notifier(providers::profilesProvider)->put(fresh);
            if (container().read(providers::currentProfileIdProvider) == std::optional<qint64>(fresh.id))
                container().notifier(setupActionProvider)->applyProfileDebounce();
        } else {
            // Deleted while it downloaded: the download must not bring it back,
            // nor leave its freshly written file behind.
            log(QStringLiteral("profile %1 was deleted while it updated; the update is dropped").arg(fresh.id));
            auto clearing = clearEffect(fresh.id);
            co_await clearing;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return;
    setUpdating(profile, false);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> ProfilesAction::autoUpdateProfiles()
{
    const auto alive = aliveToken();
    const auto sources = container().read(profileSourcesProvider);
    try {
        auto restoring = sources->restoreSession();
        co_await restoring;
    } catch (const std::exception &e) {
        log(QStringLiteral("restore session failed: %1").arg(errorText(e)), models::LogLevel::warning);
    }
    if (alive.expired())
        co_return;
    const auto pass = container().read(providers::profilesProvider);
    for (const auto &listed : pass) {
        if (alive.expired())
            co_return;
        // The pass walks the list as it was, but each profile as it is now: one
        // deleted meanwhile is skipped (updating it would store it again), and
        // an edit made meanwhile is not overwritten with the old copy.
        const auto current = models::ProfilesExt::getProfile(container().read(providers::profilesProvider), listed.id);
        if (!current)
            continue;
        const auto &profile = *current;
        if (!profile.autoUpdate)
            continue;
        if (profile.lastUpdateDate) {
            const auto dueAt = profile.lastUpdateDate->toMSecsSinceEpoch()
                + std::chrono::duration_cast<std::chrono::milliseconds>(profile.autoUpdateDuration).count();
            if (!(dueAt < now()))
                continue;
        }
        if (profile.url.isEmpty())
            continue;
        try {
            if (isQuorvelSubscriptionProfile(profile)) {
                try {
                    auto ensuring = sources->ensureApiConfig();
                    co_await ensuring;
                } catch (const std::exception &e) {
                    log(QStringLiteral("Quorvel remote config refresh failed: %1").arg(errorText(e)),
                        models::LogLevel::warning);
                }
                if (alive.expired())
                    co_return;
            }
            auto updating = updateProfile(profile, false);
            co_await updating;
        } catch (const std::exception &e) {
            log(errorText(e), models::LogLevel::warning);
        }
    }
}

// ---------------------------------------------------------------------------
// Deleting

QCoro::Task<> ProfilesAction::deleteProfile(qint64 id)
{
    const auto alive = aliveToken();
    deletedProfileIds().insert(id);
    container().notifier(providers::profilesProvider)->del(id);
    auto clear = [](ProfilesAction *self, qint64 id) -> QCoro::Task<> {
        try {
            auto clearing = self->clearEffect(id);
            co_await clearing;
        } catch (const std::exception &e) {
            log(QStringLiteral("clear profile %1 failed: %2").arg(id).arg(errorText(e)), models::LogLevel::warning);
        }
    }(this, id);
    Q_UNUSED(clear);
    auto current = container().notifier(providers::currentProfileIdProvider);
    if (current->state() != std::optional<qint64>(id))
        co_return;
    const auto rest = container().read(providers::profilesProvider);
    if (!rest.isEmpty()) {
        current->setState(rest.first().id);
        co_return;
    }
    current->setState(std::nullopt);
    auto stopping = container().notifier(setupActionProvider)->updateStatus(false);
    co_await stopping;
    Q_UNUSED(alive);
}

QCoro::Task<> ProfilesAction::clearEffect(qint64 id)
{
    const auto alive = aliveToken();
    const auto sources = container().read(profileSourcesProvider);
    const QString profilePath = sources->profilePath(id);
    const QString providersPath = sources->providersDirPath(id);
    if (QFileInfo::exists(profilePath))
        common::FileExt::safeDelete(profilePath, true);
    if (alive.expired())
        co_return;
    auto deleting = core().deleteFile(providersPath);
    co_await deleting; // the reply is not examined
}

// ---------------------------------------------------------------------------
// Choices

void ProfilesAction::updateCurrentSelectedMap(const QString &groupName, const QString &proxyName)
{
    const auto profile = container().read(providers::currentProfileProvider);
    if (!profile)
        return;
    if (profile->selectedMap.value(groupName) == std::optional<QString>(proxyName))
        return;
    auto copy = *profile;
    copy.selectedMap.insert(groupName, proxyName);
    container().notifier(providers::profilesProvider)->put(copy);
}

// ---------------------------------------------------------------------------
// The provider's subscription

bool ProfilesAction::isQuorvelSubscriptionProfile(const models::Profile &profile)
{
    return profile.label == QLatin1String(kQuorvelLabel)
        || profile.url.contains(QLatin1String("/api/v1/client/subscribe"));
}

std::optional<models::Profile> ProfilesAction::_findQuorvelSubscriptionProfile(const QList<models::Profile> &profiles,
                                                                             const QuorvelSubscription &subscription)
{
    for (const auto &p : profiles) {
        if (p.url == subscription.subscribeUrl)
            return p;
    }
    const bool hasPlan = subscription.planName && !subscription.planName->isEmpty();
    for (const auto &p : profiles) {
        if (p.label == QLatin1String(kQuorvelLabel) || (hasPlan && p.label == *subscription.planName)
            || p.url.contains(QLatin1String("/api/v1/client/subscribe")))
            return p;
    }
    return std::nullopt;
}

std::optional<QString> ProfilesAction::_firstRealProxyName(const QList<std::optional<QString>> &members,
                                                           const QSet<QString> &realProxyNames)
{
    static const QSet<QString> policies{QStringLiteral("DIRECT"), QStringLiteral("REJECT"),
                                        QStringLiteral("REJECT-DROP"), QStringLiteral("PASS")};
    for (const auto &member : members) {
        if (!member)
            continue;
        const QString trimmed = member->trimmed();
        if (trimmed.isEmpty() || policies.contains(trimmed.toUpper()))
            continue;
        if (realProxyNames.contains(*member))
            return *member;
    }
    return std::nullopt;
}

models::StringMap ProfilesAction::_buildQuorvelDefaultSelectedMap(const QByteArray &bytes,
                                                                  const models::StringMap &previous)
{
    try {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(bytes);
        if (utf8.hasError())
            return previous;
        const QByteArray normalized = text.toUtf8();
        const Json root = yaml::load(std::string_view(normalized.constData(), std::size_t(normalized.size())));
        if (!root.is_object())
            return previous;

        QSet<QString> realProxyNames;
        if (const Json *proxies = listAt(root, "proxies")) {
            for (const auto &entry : *proxies) {
                if (!entry.is_object())
                    continue;
                if (const auto name = nameOf(entry); name && !name->trimmed().isEmpty())
                    realProxyNames.insert(*name);
            }
        }
        const Json *groups = listAt(root, "proxy-groups");
        if (realProxyNames.isEmpty() || !groups)
            return previous;

        QSet<QString> groupNames;
        for (const auto &entry : *groups) {
            if (!entry.is_object())
                continue;
            if (const auto name = nameOf(entry))
                groupNames.insert(*name);
        }
        // A choice stands when it still names a real proxy of the file (and
        // no group of the same name).
        const auto keeps = [&](const std::optional<QString> &choice) {
            return choice && realProxyNames.contains(*choice) && !groupNames.contains(*choice);
        };

        models::StringMap result = previous;
        for (const auto &entry : *groups) {
            if (!entry.is_object())
                continue;
            const auto name = nameOf(entry);
            const auto members = entry.find("proxies");
            if (!name || members == entry.end() || !members->is_array())
                continue;
            const auto first = _firstRealProxyName(membersOf(*members), realProxyNames);
            if (!first)
                continue;
            if (keeps(result.value(*name)))
                continue;
            result.insert(*name, *first);
        }

        QList<std::optional<QString>> allMembers;
        for (const auto &entry : *groups) {
            if (!entry.is_object())
                continue;
            if (const Json *members = listAt(entry, "proxies"))
                allMembers.append(membersOf(*members));
        }
        const auto globalKey = QStringLiteral("GLOBAL");
        const auto firstOverall = _firstRealProxyName(allMembers, realProxyNames);
        if (!firstOverall)
            return result;
        if (!keeps(result.value(globalKey)))
            result.insert(globalKey, *firstOverall);
        return result;
    } catch (const std::exception &) {
        return previous;
    }
}

QCoro::Task<models::Profile> ProfilesAction::updateQuorvelSubscriptionProfile(QuorvelSubscription subscription,
                                                                              bool openProxies)
{
    const auto alive = aliveToken();
    const auto sources = container().read(profileSourcesProvider);
    // Each call is held in a named task: GCC 12 destroys the temporaries of a
    // co_await expression twice.
    auto downloading = sources->downloadProfile(subscription.subscribeUrl);
    const auto downloaded = co_await downloading;
    if (alive.expired())
        throw std::runtime_error("the application is closing");

    const QString label = subscriptionLabel(subscription);
    const auto found = _findQuorvelSubscriptionProfile(container().read(providers::profilesProvider), subscription);
    auto profile = found.value_or(models::Profile::normal(label, subscription.subscribeUrl));
    profile.label = label;
    profile.url = subscription.subscribeUrl;
    profile.subscriptionInfo = models::SubscriptionInfo::formHString(downloaded.subscriptionUserInfo);

    auto saving = sources->saveFile(std::move(profile), downloaded.bytes);
    auto saved = co_await saving;
    if (alive.expired())
        throw std::runtime_error("the application is closing");
    saved.selectedMap = _buildQuorvelDefaultSelectedMap(downloaded.bytes, saved.selectedMap);

    container().notifier(providers::profilesProvider)->put(saved);
    container().notifier(providers::currentProfileIdProvider)->setState(saved.id);
    container().notifier(setupActionProvider)->applyProfileDebounce();
    if (openProxies)
        container().notifier(providers::currentPageLabelProvider)->setState(models::PageLabel::proxies);
    co_return saved;
}

// ---------------------------------------------------------------------------
// Entry points for the screens

void ProfilesAction::addProfileFromUrlCommand(const QString &url)
{
    auto task = addProfileFormURL(url);
    Q_UNUSED(task);
}

void ProfilesAction::addProfileFromFileCommand()
{
    auto task = addProfileFormFile();
    Q_UNUSED(task);
}

void ProfilesAction::addProfileFromQrCodeCommand()
{
    auto task = addProfileFormQrCode();
    Q_UNUSED(task);
}

void ProfilesAction::deleteProfileCommand(const QString &id)
{
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    if (!ok)
        return;
    auto task = deleteProfile(value);
    Q_UNUSED(task);
}

const st::Computed<std::shared_ptr<ProfileSources>> profileSourcesProvider{
    "profileSourcesProvider", st::Lifetime::KeepAlive,
    providers::detail::mustBeOverridden<std::shared_ptr<ProfileSources>>("profileSourcesProvider")};
const st::NotifierProvider<ProfilesAction> profilesActionProvider{"profilesActionProvider",
                                                                  st::Lifetime::KeepAlive};

} // namespace quorvel::actions

#include "moc_profiles_action.cpp"

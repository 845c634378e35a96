// Every command on a whole profile: adding from a URL, a file or a QR code,
// storing, updating (one or all due), deleting with its files, the proxy
// choice of the current profile, and the provider account's subscription.
#pragma once

#include "actions/action_base.h"

#include "models/profile.h"
#include "panel/auth_service.h"

namespace quorvel::common {
class AppPath;
class ProfileService;
} // namespace quorvel::common

namespace quorvel::actions {

/// The provider subscription the account hands over.
struct QuorvelSubscription {
    QString subscribeUrl;
    std::optional<QString> planName;
};

/// Where profile contents come from and go to: the provider account's
/// download and session, and the profile file operations.
class ProfileSources
{
public:
    virtual ~ProfileSources() = default;

    /// The provider's download of a profile address (used with or without a session).
    virtual QCoro::Task<panel::QuorvelDownloadedProfile> downloadProfile(QString url) = 0;
    /// Whether the account's session notifier holds a session now.
    [[nodiscard]] virtual bool hasSession() const = 0;
    /// Restores the stored session and publishes it; true when there is one.
    virtual QCoro::Task<bool> restoreSession() = 0;
    /// Refreshes the provider's API address list when it is stale.
    virtual QCoro::Task<> ensureApiConfig() = 0;

    /// Validates the bytes through the core and writes them as the profile's
    /// content; the copy returned is updated now. Throws the core's message.
    virtual QCoro::Task<models::Profile> saveFile(models::Profile profile, QByteArray bytes) = 0;
    /// The plain download of the profile's address, validated and saved.
    virtual QCoro::Task<models::Profile> update(models::Profile profile) = 0;

    [[nodiscard]] virtual QString profilePath(qint64 id) const = 0;
    [[nodiscard]] virtual QString providersDirPath(qint64 id) const = 0;
};

/// The real sources: the provider account service, the profile files and the home folder.
class AppProfileSources final : public ProfileSources
{
public:
    AppProfileSources(panel::QuorvelAuthService &auth, common::ProfileService &profiles,
                      const common::AppPath &paths)
        : m_auth(auth), m_profiles(profiles), m_paths(paths)
    {
    }
    QCoro::Task<panel::QuorvelDownloadedProfile> downloadProfile(QString url) override;
    [[nodiscard]] bool hasSession() const override;
    QCoro::Task<bool> restoreSession() override;
    QCoro::Task<> ensureApiConfig() override;
    QCoro::Task<models::Profile> saveFile(models::Profile profile, QByteArray bytes) override;
    QCoro::Task<models::Profile> update(models::Profile profile) override;
    [[nodiscard]] QString profilePath(qint64 id) const override;
    [[nodiscard]] QString providersDirPath(qint64 id) const override;

private:
    panel::QuorvelAuthService &m_auth;
    common::ProfileService &m_profiles;
    const common::AppPath &m_paths;
};

extern const st::Computed<std::shared_ptr<ProfileSources>> profileSourcesProvider;

class ProfilesAction : public ActionBase
{
    Q_OBJECT
public:
    /// The label of the provider's subscription profile when its plan has no name.
    static constexpr const char *kQuorvelLabel = "Quorvel";

    QCoro::Task<> addProfileFormURL(QString url);
    QCoro::Task<> addProfileFormFile();
    QCoro::Task<> addProfileFormQrCode();
    void putProfile(const models::Profile &profile);
    /// Stores the profile as given, downloads it again and stores the result
    /// (unless the profile was deleted meanwhile). Fails with the download or
    /// validation error.
    QCoro::Task<> updateProfile(models::Profile profile, bool showLoading = false);
    QCoro::Task<> autoUpdateProfiles();
    QCoro::Task<> deleteProfile(qint64 id);
    QCoro::Task<> clearEffect(qint64 id);
    Q_INVOKABLE void updateCurrentSelectedMap(const QString &groupName, const QString &proxyName);
    QCoro::Task<models::Profile> updateQuorvelSubscriptionProfile(QuorvelSubscription subscription,
                                                                  bool openProxies = true);

    // The screens' entry points (QML cannot take a coroutine's task).
    Q_INVOKABLE void addProfileFromUrlCommand(const QString &url);
    Q_INVOKABLE void addProfileFromFileCommand();
    Q_INVOKABLE void addProfileFromQrCodeCommand();
    Q_INVOKABLE void deleteProfileCommand(const QString &id);

    /// Labelled "Quorvel", or with an address of the provider's subscribe path.
    [[nodiscard]] static bool isQuorvelSubscriptionProfile(const models::Profile &profile);
    /// The profile the subscription was imported into before, if any.
    [[nodiscard]] static std::optional<models::Profile> _findQuorvelSubscriptionProfile(
        const QList<models::Profile> &profiles, const QuorvelSubscription &subscription);
    /// The proxy chosen per group for a freshly downloaded subscription:
    /// existing choices of real proxies stay, every other group gets its first
    /// real proxy, and "GLOBAL" the first real proxy over all groups. Never
    /// fails: anything unreadable gives `previous` back.
    [[nodiscard]] static models::StringMap _buildQuorvelDefaultSelectedMap(const QByteArray &bytes,
                                                                           const models::StringMap &previous);
    /// The first member that is a real proxy (not a built-in policy, not a group).
    [[nodiscard]] static std::optional<QString> _firstRealProxyName(const QList<std::optional<QString>> &members,
                                                                    const QSet<QString> &realProxyNames);

private:
    QCoro::Task<models::Profile> _updateProfile(models::Profile profile);
    [[nodiscard]] bool exists(qint64 id) const;
    void setUpdating(const models::Profile &profile, bool updating);
};

extern const st::NotifierProvider<ProfilesAction> profilesActionProvider;

} // namespace quorvel::actions

#pragma once
// The account gate's state: which of the loading page, the three sign-in pages
// and the home page shows; the start-up restore (remembered credentials, the
// panel's public settings, the stored session, the silent subscription sync);
// and the sign-in, registration and reset handlers that end with the
// subscription imported as the current profile and the proxy started.
#include "common/credential_store.h"
#include "common/settings_store.h"
#include "panel/auth_service.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::state {
class Container;
}

namespace quorvel::gate {

/// What the gate does to the rest of the client once it has a subscription.
class AuthGateEffects
{
public:
    virtual ~AuthGateEffects() = default;
    /// Switches the system-proxy setting on, keeping every other network value.
    virtual void ensureDesktopSystemProxy() = 0;
    /// Downloads the subscription into the provider's profile and makes it current.
    virtual QCoro::Task<> importSubscriptionProfile(panel::QuorvelSubscription subscription) = 0;
    /// Starts proxying with the current profile.
    virtual QCoro::Task<> startProxy() = 0;
    virtual void showToast(const QString &text) = 0;
};

/// The effects through the container's actions and the network setting.
class ContainerAuthGateEffects final : public AuthGateEffects
{
public:
    explicit ContainerAuthGateEffects(state::Container &container) : m_container(container) {}
    void ensureDesktopSystemProxy() override;
    QCoro::Task<> importSubscriptionProfile(panel::QuorvelSubscription subscription) override;
    QCoro::Task<> startProxy() override;
    void showToast(const QString &text) override;

private:
    state::Container &m_container;
};

struct AuthGateDeps
{
    panel::QuorvelAuthService *service = nullptr;
    /// The key-value settings file (the remember flag and e-mail).
    common::SettingsStore *settings = nullptr;
    /// The protected store that holds the remembered password.
    common::CredentialStore *credentials = nullptr;
    std::shared_ptr<AuthGateEffects> effects;
};

/// What the application installs before the gate is created (null uninstalls).
void installAuthGateDeps(std::optional<AuthGateDeps> deps);
[[nodiscard]] const std::optional<AuthGateDeps> &installedAuthGateDeps();

inline constexpr const char *kRememberFlagKey = "quorvel_remember_password";
inline constexpr const char *kRememberEmailKey = "quorvel_remember_email";
inline constexpr const char *kRememberPasswordKey = "quorvel_remember_password_value";

/// One call a page made that ends on its own; it goes away with its owner, and
/// then nothing is reported.
class QuorvelPendingCall : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariant value READ value NOTIFY finished)
public:
    using QObject::QObject;
    [[nodiscard]] QVariant value() const { return m_value; }
    /// Reported from the event loop, so a caller that connects after the call returned hears it.
    void finish(const QString &error, QVariant value = {})
    {
        QMetaObject::invokeMethod(
            this,
            [this, error, value = std::move(value)] {
                m_value = value;
                Q_EMIT finished(error);
            },
            Qt::QueuedConnection);
    }
Q_SIGNALS:
    /// `error` is empty on success.
    void finished(const QString &error);

private:
    QVariant m_value;
};

class QuorvelAuthGateState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool hasSession READ hasSession NOTIFY changed)
    Q_PROPERTY(int page READ pageIndex NOTIFY changed)
    Q_PROPERTY(QString view READ view NOTIFY changed)
    Q_PROPERTY(bool restoring READ restoring NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString infoText READ infoText NOTIFY changed)
    Q_PROPERTY(bool remember READ remember WRITE setRemember NOTIFY changed)
    Q_PROPERTY(bool hasGuestConfig READ hasGuestConfig NOTIFY changed)
    Q_PROPERTY(QVariantMap guestConfig READ guestConfigMap NOTIFY changed)
    Q_PROPERTY(QString appName READ appNameText NOTIFY changed)
    Q_PROPERTY(QString appDescription READ appDescriptionText NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    /// Set when the session cannot be kept past this run (no credential store).
    Q_PROPERTY(QString sessionWarning READ sessionWarning NOTIFY changed)
public:
    enum class Page { login, registration, forgotPassword };
    Q_ENUM(Page)

    /// Takes the installed dependencies; without them every call fails with a message.
    explicit QuorvelAuthGateState(QObject *parent = nullptr);
    QuorvelAuthGateState(AuthGateDeps deps, QObject *parent = nullptr);
    ~QuorvelAuthGateState() override;

    [[nodiscard]] const QString &email() const { return m_email; }
    void setEmail(const QString &value);
    [[nodiscard]] const QString &password() const { return m_password; }
    void setPassword(const QString &value);
    [[nodiscard]] const std::optional<panel::QuorvelSession> &session() const { return m_session; }
    [[nodiscard]] bool hasSession() const { return m_session.has_value(); }
    [[nodiscard]] Page page() const { return m_page; }
    [[nodiscard]] int pageIndex() const { return static_cast<int>(m_page); }
    /// "loading", "home", "login", "register" or "forgotPassword".
    [[nodiscard]] QString view() const;
    [[nodiscard]] bool restoring() const { return m_restoring; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString errorText() const { return m_errorText.value_or(QString()); }
    [[nodiscard]] const std::optional<QString> &error() const { return m_errorText; }
    [[nodiscard]] QString infoText() const { return m_infoText.value_or(QString()); }
    [[nodiscard]] const std::optional<QString> &info() const { return m_infoText; }
    [[nodiscard]] bool remember() const { return m_remember; }
    void setRemember(bool value);
    [[nodiscard]] bool hasGuestConfig() const { return m_guestConfig.has_value(); }
    [[nodiscard]] const std::optional<panel::QuorvelGuestConfig> &guestConfig() const { return m_guestConfig; }
    [[nodiscard]] QVariantMap guestConfigMap() const;
    [[nodiscard]] const std::optional<QString> &appName() const { return m_appName; }
    [[nodiscard]] const std::optional<QString> &appDescription() const { return m_appDescription; }
    [[nodiscard]] QString appNameText() const { return m_appName.value_or(QString()); }
    [[nodiscard]] QString appDescriptionText() const { return m_appDescription.value_or(QString()); }
    [[nodiscard]] const QString &statusText() const { return m_statusText; }
    [[nodiscard]] const QString &sessionWarning() const { return m_sessionWarning; }

    // The page links.
    Q_INVOKABLE void showRegister();
    Q_INVOKABLE void showForgotPassword();
    Q_INVOKABLE void backToLogin();

    // The screens' entry points (QML cannot take a coroutine's task).
    Q_INVOKABLE void start();
    Q_INVOKABLE void login();
    Q_INVOKABLE void registerAccount(const QString &email, const QString &password, const QString &emailCode,
                                     const QString &inviteCode);
    Q_INVOKABLE void resetPassword(const QString &email, const QString &emailCode, const QString &password);
    /// The pages' own calls; the returned object belongs to `owner`.
    Q_INVOKABLE QObject *sendEmailCode(const QString &email, QObject *owner);
    Q_INVOKABLE QObject *loadGuestConfig(QObject *owner);

    QCoro::Task<> restoreSession();
    QCoro::Task<> loginTask();
    QCoro::Task<> registerTask(QString email, QString password, QString emailCode, QString inviteCode);
    QCoro::Task<> resetPasswordTask(QString email, QString emailCode, QString password);
    QCoro::Task<> syncSubscription(panel::QuorvelSession session, bool silence = false);

    [[nodiscard]] static QVariantMap guestConfigToMap(const panel::QuorvelGuestConfig &config);

Q_SIGNALS:
    void changed();
    void emailChanged();
    void passwordChanged();

private:
    QCoro::Task<> restoreRememberedCredentials();
    QCoro::Task<> saveRememberedCredentials();
    QCoro::Task<> loadGateGuestConfig();
    /// One of the account calls; the session it signs in with, if any.
    using AccountCall = std::function<QCoro::Task<std::optional<panel::QuorvelSession>>()>;
    /// The frame the account handlers share: busy from start to end, earlier
    /// messages cleared, a failure's text shown, and a session it yields synced.
    QCoro::Task<> runAccountCall(bool signsIn, AccountCall call);
    QCoro::Task<std::optional<panel::QuorvelSession>> signIn();
    QCoro::Task<std::optional<panel::QuorvelSession>> signUp(QString email, QString password, QString emailCode,
                                                                QString inviteCode);
    QCoro::Task<std::optional<panel::QuorvelSession>> resetAndReturnToLogin(QString email, QString emailCode,
                                                                               QString password);
    void handleSessionChange(const std::optional<panel::QuorvelSession> &session);
    void subscribe();
    [[nodiscard]] panel::QuorvelAuthService &service() const;

    AuthGateDeps m_deps;
    /// Cleared when the gate goes away, so the service's listener falls silent.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_started = false;

    QString m_email;
    QString m_password;
    std::optional<panel::QuorvelSession> m_session;
    Page m_page = Page::login;
    bool m_restoring = true;
    bool m_busy = false;
    std::optional<QString> m_errorText;
    std::optional<QString> m_infoText;
    bool m_remember = false;
    std::optional<panel::QuorvelGuestConfig> m_guestConfig;
    std::optional<QString> m_appName;
    std::optional<QString> m_appDescription;
    QString m_statusText = QStringLiteral("正在初始化");
    QString m_sessionWarning;
};

} // namespace quorvel::gate

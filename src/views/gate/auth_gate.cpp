#include "views/gate/auth_gate.h"

#include "views/gate/auth_rules.h"
#include "actions/profiles_action.h"
#include "actions/setup_action.h"
#include "actions/uiservices.h"
#include "common/common_print.h"
#include "providers/settings_providers.h"
#include "providers/state/container.h"
#include "panel/api.h"

#include <stdexcept>

namespace quorvel::gate {

using panel::QuorvelGuestConfig;
using panel::QuorvelSession;
using panel::QuorvelSubscription;

namespace {

std::optional<AuthGateDeps> &installed()
{
    static std::optional<AuthGateDeps> deps;
    return deps;
}

QString friendly(const std::exception_ptr &error)
{
    return panel::quorvelFriendlyError(error);
}

const QString kLoadingRoutes = QStringLiteral("加载线路中");

} // namespace

void installAuthGateDeps(std::optional<AuthGateDeps> deps)
{
    installed() = std::move(deps);
}

const std::optional<AuthGateDeps> &installedAuthGateDeps()
{
    return installed();
}

// ---- effects through the container ----

void ContainerAuthGateEffects::ensureDesktopSystemProxy()
{
    models::NetworkProps props = m_container.read(providers::networkSettingProvider);
    if (props.systemProxy)
        return;
    props.systemProxy = true;
    m_container.notifier(providers::networkSettingProvider)->setState(std::move(props));
}

QCoro::Task<> ContainerAuthGateEffects::importSubscriptionProfile(QuorvelSubscription subscription)
{
    const auto action = m_container.notifier(actions::profilesActionProvider);
    actions::QuorvelSubscription handed{subscription.subscribeUrl, subscription.planName};
    auto task = action->updateQuorvelSubscriptionProfile(std::move(handed), false);
    co_await task;
}

QCoro::Task<> ContainerAuthGateEffects::startProxy()
{
    const auto action = m_container.notifier(actions::setupActionProvider);
    auto task = action->updateStatus(true, true);
    co_await task;
}

void ContainerAuthGateEffects::showToast(const QString &text)
{
    m_container.read(actions::uiServicesProvider)->showNotifier(text);
}

// ---- the gate ----

QuorvelAuthGateState::QuorvelAuthGateState(QObject *parent)
    : QObject(parent), m_deps(installedAuthGateDeps().value_or(AuthGateDeps{}))
{
    subscribe();
}

QuorvelAuthGateState::QuorvelAuthGateState(AuthGateDeps deps, QObject *parent)
    : QObject(parent), m_deps(std::move(deps))
{
    subscribe();
}

QuorvelAuthGateState::~QuorvelAuthGateState()
{
    *m_alive = false;
}

void QuorvelAuthGateState::subscribe()
{
    if (!m_deps.service)
        return;
    // The service's notifier keeps its listeners for its whole life; this one
    // falls silent when the gate goes away.
    m_deps.service->sessionNotifier.addListener(
        [alive = m_alive, self = QPointer<QuorvelAuthGateState>(this)](const std::optional<QuorvelSession> &s) {
            if (*alive && self)
                self->handleSessionChange(s);
        });
    // The session (and with it the sign-in) is not kept past this run: the login
    // page keeps saying so, and a toast tells the user who is already on the way home.
    QObject::connect(m_deps.service, &panel::QuorvelAuthService::sessionNotPersisted, this,
                     [this](const QString &message) {
                         m_sessionWarning = message;
                         Q_EMIT changed();
                         if (m_deps.effects)
                             m_deps.effects->showToast(message);
                     });
}

panel::QuorvelAuthService &QuorvelAuthGateState::service() const
{
    if (!m_deps.service)
        throw panel::QuorvelServiceError(QStringLiteral("账号服务不可用"));
    return *m_deps.service;
}

void QuorvelAuthGateState::setEmail(const QString &value)
{
    if (value == m_email)
        return;
    m_email = value;
    Q_EMIT emailChanged();
}

void QuorvelAuthGateState::setPassword(const QString &value)
{
    if (value == m_password)
        return;
    m_password = value;
    Q_EMIT passwordChanged();
}

void QuorvelAuthGateState::setRemember(bool value)
{
    if (value == m_remember)
        return;
    m_remember = value;
    Q_EMIT changed();
}

QString QuorvelAuthGateState::view() const
{
    if (m_restoring || (m_session && m_busy))
        return QStringLiteral("loading");
    if (m_session)
        return QStringLiteral("home");
    switch (m_page) {
    case Page::registration:
        return QStringLiteral("register");
    case Page::forgotPassword:
        return QStringLiteral("forgotPassword");
    case Page::login:
        break;
    }
    return QStringLiteral("login");
}

QVariantMap QuorvelAuthGateState::guestConfigToMap(const QuorvelGuestConfig &config)
{
    return {{QStringLiteral("emailVerify"), config.emailVerify},
            {QStringLiteral("inviteForce"), config.inviteForce},
            {QStringLiteral("emailSuffixes"), config.emailSuffixes},
            {QStringLiteral("appName"), config.appName.value_or(QString())},
            {QStringLiteral("appDescription"), config.appDescription.value_or(QString())},
            {QStringLiteral("termsUrl"), config.termsUrl.value_or(QString())}};
}

QVariantMap QuorvelAuthGateState::guestConfigMap() const
{
    return m_guestConfig ? guestConfigToMap(*m_guestConfig) : QVariantMap{};
}

void QuorvelAuthGateState::showRegister()
{
    m_page = Page::registration;
    m_errorText.reset();
    m_infoText.reset();
    Q_EMIT changed();
}

void QuorvelAuthGateState::showForgotPassword()
{
    m_page = Page::forgotPassword;
    m_errorText.reset();
    m_infoText.reset();
    Q_EMIT changed();
}

void QuorvelAuthGateState::backToLogin()
{
    m_page = Page::login;
    m_errorText.reset();
    Q_EMIT changed();
}

void QuorvelAuthGateState::handleSessionChange(const std::optional<QuorvelSession> &session)
{
    m_session = session;
    Q_EMIT changed();
    if (!session) {
        auto task = restoreRememberedCredentials();
        Q_UNUSED(task);
    }
}

// ---- start-up ----

void QuorvelAuthGateState::start()
{
    if (m_started)
        return;
    m_started = true;
    auto task = restoreSession();
    Q_UNUSED(task);
}

QCoro::Task<> QuorvelAuthGateState::restoreSession()
{
    QPointer<QuorvelAuthGateState> self(this);
    m_started = true;
    try {
        auto remembered = restoreRememberedCredentials();
        co_await remembered;
        if (!self)
            co_return;
        auto guest = loadGateGuestConfig();
        co_await guest;
        if (!self)
            co_return;
        m_statusText = kLoadingRoutes;
        Q_EMIT changed();
        auto restore = service().restoreSession();
        const std::optional<QuorvelSession> session = co_await restore;
        if (!self)
            co_return;
        if (!session) {
            m_restoring = false;
            Q_EMIT changed();
            co_return;
        }
        m_session = session;
        setEmail(session->email);
        Q_EMIT changed();
    } catch (...) {
        const QString text = friendly(std::current_exception());
        if (!self)
            co_return;
        m_session.reset();
        m_restoring = false;
        m_errorText = text;
        Q_EMIT changed();
        co_return;
    }
    auto sync = syncSubscription(*m_session, true);
    co_await sync;
    if (!self)
        co_return;
    m_restoring = false;
    Q_EMIT changed();
}

QCoro::Task<> QuorvelAuthGateState::restoreRememberedCredentials()
{
    QPointer<QuorvelAuthGateState> self(this);
    bool flag = false;
    if (m_deps.settings) {
        if (const auto value = m_deps.settings->get(kRememberFlagKey); value && value->is_boolean())
            flag = value->get<bool>();
    }
    m_remember = flag;
    Q_EMIT changed();
    if (!flag) {
        setEmail({});
        setPassword({});
        co_return;
    }
    QString email;
    if (const auto value = m_deps.settings->get(kRememberEmailKey); value && value->is_string())
        email = QString::fromStdString(value->get<std::string>());
    std::optional<QString> password;
    // An earlier installation kept the password in the settings file: move it
    // into the protected store and drop the clear copy once it is safe there.
    if (const auto legacy = m_deps.settings->get(kRememberPasswordKey); legacy && legacy->is_string()) {
        password = QString::fromStdString(legacy->get<std::string>());
        bool moved = false;
        if (m_deps.credentials) {
            auto write = m_deps.credentials->write(QString::fromLatin1(kRememberPasswordKey), *password);
            moved = co_await write;
        }
        if (moved)
            m_deps.settings->remove(kRememberPasswordKey);
        else
            common::CommonPrint::instance().log(QStringLiteral("remembered password could not be moved to the credential store"),
                                                models::LogLevel::warning);
        if (!self)
            co_return;
    } else if (m_deps.credentials) {
        auto read = m_deps.credentials->read(QString::fromLatin1(kRememberPasswordKey));
        password = co_await read;
        if (!self)
            co_return;
    }
    setEmail(email);
    setPassword(password.value_or(QString()));
}

QCoro::Task<> QuorvelAuthGateState::saveRememberedCredentials()
{
    if (!m_deps.settings)
        co_return;
    const bool flag = m_remember;
    const QString email = m_email.trimmed();
    const QString password = m_password;
    m_deps.settings->set(kRememberFlagKey, flag);
    if (flag) {
        m_deps.settings->set(kRememberEmailKey, email.toStdString());
        bool stored = false;
        if (m_deps.credentials) {
            auto write = m_deps.credentials->write(QString::fromLatin1(kRememberPasswordKey), password);
            stored = co_await write;
        }
        // The password never falls back to the settings file.
        if (!stored)
            common::CommonPrint::instance().log(QStringLiteral("remembered password could not be stored"),
                                                models::LogLevel::warning);
    } else {
        m_deps.settings->remove(kRememberEmailKey);
        m_deps.settings->remove(kRememberPasswordKey);
        if (m_deps.credentials) {
            auto remove = m_deps.credentials->remove(QString::fromLatin1(kRememberPasswordKey));
            co_await remove;
        }
    }
}

QCoro::Task<> QuorvelAuthGateState::loadGateGuestConfig()
{
    QPointer<QuorvelAuthGateState> self(this);
    try {
        auto call = service().getGuestConfig();
        QuorvelGuestConfig config = co_await call;
        if (!self)
            co_return;
        m_appName = config.appName;
        m_appDescription = config.appDescription;
        m_guestConfig = std::move(config);
    } catch (...) {
        if (!self)
            co_return;
        m_appDescription.reset();
    }
    Q_EMIT changed();
}

// ---- the handlers ----

void QuorvelAuthGateState::login()
{
    auto task = loginTask();
    Q_UNUSED(task);
}

void QuorvelAuthGateState::registerAccount(const QString &email, const QString &password, const QString &emailCode,
                                           const QString &inviteCode)
{
    auto task = registerTask(email, password, emailCode, inviteCode);
    Q_UNUSED(task);
}

void QuorvelAuthGateState::resetPassword(const QString &email, const QString &emailCode, const QString &password)
{
    auto task = resetPasswordTask(email, emailCode, password);
    Q_UNUSED(task);
}

QCoro::Task<> QuorvelAuthGateState::loginTask()
{
    // The login form holds exactly these two validators.
    if (validateLoginEmail(m_email) || validateLoginPassword(m_password))
        co_return;
    auto frame = runAccountCall(true, [this] { return signIn(); });
    co_await frame;
}

QCoro::Task<> QuorvelAuthGateState::registerTask(QString email, QString password, QString emailCode,
                                                 QString inviteCode)
{
    auto frame = runAccountCall(true, [this, email, password, emailCode, inviteCode] {
        return signUp(email, password, emailCode, inviteCode);
    });
    co_await frame;
}

QCoro::Task<> QuorvelAuthGateState::resetPasswordTask(QString email, QString emailCode, QString password)
{
    auto frame = runAccountCall(false, [this, email, emailCode, password] {
        return resetAndReturnToLogin(email, emailCode, password);
    });
    co_await frame;
}

QCoro::Task<> QuorvelAuthGateState::runAccountCall(bool signsIn, AccountCall call)
{
    // A second submission while one runs is refused (the page's Enter key may
    // race the button).
    if (m_busy)
        co_return;
    QPointer<QuorvelAuthGateState> self(this);
    m_busy = true;
    m_errorText.reset();
    m_infoText.reset();
    if (signsIn)
        m_statusText = kLoadingRoutes;
    Q_EMIT changed();
    std::optional<QuorvelSession> session;
    try {
        // The call lives in this frame for as long as its task runs.
        auto running = call();
        session = co_await running;
        if (!self)
            co_return;
        if (session) {
            m_session = session;
            Q_EMIT changed();
        }
    } catch (...) {
        const QString text = friendly(std::current_exception());
        if (!self)
            co_return;
        m_errorText = text;
    }
    if (session) {
        auto sync = syncSubscription(*session, false);
        co_await sync;
        if (!self)
            co_return;
    }
    m_busy = false;
    Q_EMIT changed();
}

QCoro::Task<std::optional<QuorvelSession>> QuorvelAuthGateState::signIn()
{
    QPointer<QuorvelAuthGateState> self(this);
    auto call = service().login(m_email.trimmed(), m_password);
    QuorvelSession result = co_await call;
    if (!self)
        co_return std::nullopt;
    auto save = saveRememberedCredentials();
    co_await save;
    if (!self)
        co_return std::nullopt;
    co_return result;
}

QCoro::Task<std::optional<QuorvelSession>> QuorvelAuthGateState::signUp(QString email, QString password,
                                                                        QString emailCode, QString inviteCode)
{
    QPointer<QuorvelAuthGateState> self(this);
    auto call = service().registerAccount(email.trimmed(), emailCode, inviteCode, password);
    QuorvelSession result = co_await call;
    if (!self)
        co_return std::nullopt;
    setEmail(result.email);
    co_return result;
}

QCoro::Task<std::optional<QuorvelSession>> QuorvelAuthGateState::resetAndReturnToLogin(QString email,
                                                                                       QString emailCode,
                                                                                       QString password)
{
    QPointer<QuorvelAuthGateState> self(this);
    const QString trimmedEmail = email.trimmed();
    auto call = service().resetPassword(trimmedEmail, emailCode.trimmed(), password);
    co_await call;
    if (!self)
        co_return std::nullopt;
    m_page = Page::login;
    setEmail(trimmedEmail);
    setPassword({});
    m_infoText = QStringLiteral("密码已重置，请使用新密码登录");
    co_return std::nullopt; // no session: the user signs in with the new password
}

QCoro::Task<> QuorvelAuthGateState::syncSubscription(QuorvelSession session, bool silence)
{
    QPointer<QuorvelAuthGateState> self(this);
    // The effects outlive the gate: an import already started finishes on its own.
    const std::shared_ptr<AuthGateEffects> effects = m_deps.effects;
    if (!silence) {
        m_errorText.reset();
        Q_EMIT changed();
    }
    try {
        if (!effects)
            throw panel::QuorvelServiceError(QStringLiteral("账号服务不可用"));
        auto fetch = service().getSubscription(session);
        QuorvelSubscription subscription = co_await fetch;
        if (!self)
            co_return;
        if (!silence)
            effects->ensureDesktopSystemProxy();
        auto import = effects->importSubscriptionProfile(std::move(subscription));
        co_await import;
        if (!self)
            co_return;
        if (!silence) {
            auto startTask = effects->startProxy();
            co_await startTask;
            if (!self)
                co_return;
        }
    } catch (...) {
        const QString text = friendly(std::current_exception());
        if (!self)
            co_return;
        m_errorText = text;
        Q_EMIT changed();
        if (!silence && effects)
            effects->showToast(text);
    }
}

// ---- the pages' own calls ----

namespace {

QCoro::Task<> runSendEmailCode(QPointer<QuorvelPendingCall> call, panel::QuorvelAuthService *service, QString email)
{
    QString error;
    try {
        if (!service)
            throw panel::QuorvelServiceError(QStringLiteral("账号服务不可用"));
        auto send = service->sendEmailVerifyCode(email);
        co_await send;
    } catch (...) {
        error = panel::quorvelFriendlyError(std::current_exception());
    }
    if (call)
        call->finish(error);
}

QCoro::Task<> runLoadGuestConfig(QPointer<QuorvelPendingCall> call, panel::QuorvelAuthService *service)
{
    QString error;
    QVariant value;
    try {
        if (!service)
            throw panel::QuorvelServiceError(QStringLiteral("账号服务不可用"));
        auto load = service->getGuestConfig();
        const QuorvelGuestConfig config = co_await load;
        value = QuorvelAuthGateState::guestConfigToMap(config);
    } catch (...) {
        error = panel::quorvelFriendlyError(std::current_exception());
    }
    if (call)
        call->finish(error, value);
}

} // namespace

QObject *QuorvelAuthGateState::sendEmailCode(const QString &email, QObject *owner)
{
    // The call belongs to the page that asked: when the page goes away first, its answer is dropped.
    auto *call = new QuorvelPendingCall(owner ? owner : this);
    auto task = runSendEmailCode(call, m_deps.service, email);
    Q_UNUSED(task);
    return call;
}

QObject *QuorvelAuthGateState::loadGuestConfig(QObject *owner)
{
    auto *call = new QuorvelPendingCall(owner ? owner : this);
    auto task = runLoadGuestConfig(call, m_deps.service);
    Q_UNUSED(task);
    return call;
}

} // namespace quorvel::gate

#include "moc_auth_gate.cpp"

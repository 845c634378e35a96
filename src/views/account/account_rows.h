#pragma once
// The provider's rows of the tools page: the account with its subscription
// summary and refresh, the daily check-in, the online-support chat and logout.
// One object per shown set of rows; an operation that outlives it reports
// nothing back.
#include "common/picker.h"
#include "common/settings_store.h"
#include "panel/auth_service.h"

#include <QDate>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::account {

/// What the rows need from the client, installed by the application (or a test).
struct AccountDeps
{
    panel::QuorvelAuthService *service = nullptr;
    common::SettingsStore *settings = nullptr;
    std::function<void(const QString &)> toast;
    /// Opens the support chat (its own window where the client has one, else the browser);
    /// throws a user-readable error when the window or its data folder cannot be made.
    std::function<void(const QUrl &)> openChat;
    /// Imports a new subscription into the provider's profile without leaving the page.
    std::function<QCoro::Task<>(panel::QuorvelSubscription)> updateProfile;
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    /// Build settings of the support chat.
    QString chatHost;
    QString chatWorkspaceId;
    /// The provider's website, ending with "/": invitation links start with it.
    QString website;
    /// The platform's image picker; none when the user picked nothing.
    std::function<QCoro::Task<std::optional<common::PickedFile>>()> pickImage;
    /// Opens a web address in the system browser.
    std::function<void(const QUrl &)> openUrl;
    /// Puts a text on the system clipboard (the clipboard itself when unset).
    std::function<void(const QString &)> copyText;
};

void installAccountDeps(std::optional<AccountDeps> deps);
[[nodiscard]] const std::optional<AccountDeps> &installedAccountDeps();

/// The service's current session, else the restored one; none without either.
QCoro::Task<std::optional<panel::QuorvelSession>> lookUpSession();
/// The session or the error "请先登录".
QCoro::Task<panel::QuorvelSession> requireSession();
/// A toast through the installed dependencies.
void accountToast(const QString &text);

class AccountRowsState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString accountTitle READ accountTitle NOTIFY accountChanged)
    Q_PROPERTY(QString subscriptionText READ subscriptionText NOTIFY accountChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(bool checkedToday READ checkedToday NOTIFY checkinChanged)
    Q_PROPERTY(bool checkinBusy READ checkinBusy NOTIFY checkinChanged)
    Q_PROPERTY(bool opening READ opening NOTIFY openingChanged)

public:
    explicit AccountRowsState(QObject *parent = nullptr);

    [[nodiscard]] QString accountTitle() const;
    [[nodiscard]] QString subscriptionText() const;
    [[nodiscard]] bool refreshing() const { return m_refreshing; }
    [[nodiscard]] bool checkedToday() const { return m_checkedToday; }
    [[nodiscard]] bool checkinBusy() const { return m_checkinBusy; }
    [[nodiscard]] bool opening() const { return m_opening; }

    Q_INVOKABLE void refreshSubscription();
    Q_INVOKABLE void checkin();
    Q_INVOKABLE void openSupport();
    Q_INVOKABLE void logout();

    QCoro::Task<> refreshSubscriptionTask();
    QCoro::Task<> checkinTask();
    QCoro::Task<> openSupportTask();
    QCoro::Task<> logoutTask();
    QCoro::Task<> loadCheckinState();

signals:
    void accountChanged();
    void refreshingChanged();
    void checkinChanged();
    void openingChanged();
    /// A check-in went through: the dialog's text and its reward lines.
    void checkedIn(const QString &text, const QStringList &rewardLines);

private:
    QCoro::Task<std::optional<panel::QuorvelSession>> session();
    void toast(const QString &text) const;
    void saveCheckedToday();

    bool m_refreshing = false;
    bool m_checkedToday = false;
    bool m_checkinBusy = false;
    bool m_opening = false;
};

} // namespace quorvel::account

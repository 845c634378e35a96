// The account rows' Qt Quick test: a provider service with a signed-in session
// and a settings file of its own, no panel calls (every row driven here works
// from local state), and the toasts the rows raise visible to the test.
#include "qml_plugins.h"
#include "qml_test_setup.h"

#include "views/account/account_rows.h"

#include <QTemporaryDir>
#include <QtQuickTest>

#include <memory>

class AccountQmlSetup : public quorvel::testing::QmlTestSetup
{
    Q_OBJECT
    Q_PROPERTY(QStringList toasts READ toasts NOTIFY toastsChanged)
    Q_PROPERTY(int chatOpens READ chatOpens NOTIFY toastsChanged)
public:
    [[nodiscard]] QStringList toasts() const { return m_toasts; }
    [[nodiscard]] int chatOpens() const { return m_chatOpens; }

    /// Signs the demo account in again (a test may have logged out).
    Q_INVOKABLE void signIn()
    {
        m_service->sessionNotifier.setValue(
            quorvel::panel::QuorvelSession{QStringLiteral("Demo@Example.com "), QStringLiteral("Bearer t")});
    }

signals:
    void toastsChanged();

protected:
    void prepare() override
    {
        m_store = quorvel::common::SettingsStore::open(m_dir.filePath(QStringLiteral("settings.json")));
        // Today is already checked in for this account: the rows must not call the panel.
        m_store->set("quorvel_daily_checkin_last_date_demo@example.com", "2026-03-05");
        quorvel::panel::QuorvelServiceConfig config;
        config.store = &*m_store;
        m_service = std::make_unique<quorvel::panel::QuorvelAuthService>(config);
        signIn();
        quorvel::account::AccountDeps deps;
        deps.service = m_service.get();
        deps.settings = &*m_store;
        deps.toast = [this](const QString &t) {
            m_toasts << t;
            Q_EMIT toastsChanged();
        };
        deps.openChat = [this](const QUrl &) {
            ++m_chatOpens;
            Q_EMIT toastsChanged();
        };
        deps.today = [] { return QDate(2026, 3, 5); };
        installAccountDeps(deps);
        exposeToQml(QStringLiteral("accountTest"), this);
    }
    void tearDown() override
    {
        quorvel::account::installAccountDeps(std::nullopt);
        m_service.reset();
    }

private:
    QTemporaryDir m_dir;
    std::optional<quorvel::common::SettingsStore> m_store;
    std::unique_ptr<quorvel::panel::QuorvelAuthService> m_service;
    QStringList m_toasts;
    int m_chatOpens = 0;
};

QUICK_TEST_MAIN_WITH_SETUP(provider_account_qml_test, AccountQmlSetup)

#include "account_qml_test_main.moc"

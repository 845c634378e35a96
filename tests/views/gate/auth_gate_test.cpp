// The account gate's state machine against the fake panel run as a real process: the
// start-up restore (remembered credentials, public settings, stored session, silent
// sync), sign-in, registration and reset with their failures, and a gate that goes away
// while a call runs. The effects on the rest of the client are recorded by a fake.
#include "panel_service_fixture.h"

#include "views/gate/auth_gate.h"

#include <QPointer>
#include <QTest>

using namespace quorvel::gate;
using quorvel::common::MemoryCredentialStore;

namespace {

struct RecordingEffects final : AuthGateEffects
{
    QStringList calls;
    QStringList toasts;
    QString importedUrl;
    bool failImport = false;
    void ensureDesktopSystemProxy() override { calls << QStringLiteral("systemProxy"); }
    QCoro::Task<> importSubscriptionProfile(QuorvelSubscription subscription) override
    {
        calls << QStringLiteral("import");
        importedUrl = subscription.subscribeUrl;
        if (failImport)
            throw QuorvelServiceError(QStringLiteral("导入失败"));
        co_return;
    }
    QCoro::Task<> startProxy() override
    {
        calls << QStringLiteral("start");
        co_return;
    }
    void showToast(const QString &text) override { toasts << text; }
};

/// A protected store that cannot be read (a locked keychain).
struct BrokenCredentialStore final : quorvel::common::CredentialStore
{
    QCoro::Task<std::optional<QString>> read(QString) override
    {
        throw QuorvelServiceError(QStringLiteral("凭据存储不可用"));
        co_return std::nullopt;
    }
    QCoro::Task<bool> write(QString, QString) override { co_return false; }
    QCoro::Task<bool> remove(QString) override { co_return false; }
};

bool waitUntil(const std::function<bool()> &done, int ms = 8000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(10);
    return done();
}

} // namespace

class AuthGateTest : public QuorvelServiceTest
{
protected:
    void SetUp() override
    {
        QuorvelServiceTest::SetUp();
        panel->setMirror(1, panel->node("a").toUtf8());
        effects = std::make_shared<RecordingEffects>();
    }
    void TearDown() override
    {
        // A subscription fetch leaves a node-metadata refresh running; let it end first.
        for (const auto &service : services)
            EXPECT_TRUE(waitUntil([&] { return service->backgroundRefreshes() == 0; }));
        services.clear();
    }
    /// A service on the fake panel; the fixture keeps it until the test ends.
    QuorvelAuthService *makeService()
    {
        auto c = config();
        c.credentials = &sessionSecrets;
        services.push_back(std::make_unique<QuorvelAuthService>(c));
        return services.back().get();
    }
    std::unique_ptr<QuorvelAuthGateState> makeGate(QuorvelAuthService &service,
                                                   quorvel::common::CredentialStore *credentials = nullptr)
    {
        return std::make_unique<QuorvelAuthGateState>(
            AuthGateDeps{&service, &*store, credentials ? credentials : &secrets, effects});
    }
    void restore(QuorvelAuthGateState &gate)
    {
        gate.start();
        ASSERT_TRUE(waitUntil([&] { return !gate.restoring(); }));
    }
    void storeSession()
    {
        auto service = makeService();
        (void)waitForTask(service->login("demo@example.com", "demo-password"));
    }

    std::vector<std::unique_ptr<QuorvelAuthService>> services;
    MemoryCredentialStore sessionSecrets; // the service's session
    MemoryCredentialStore secrets;        // the gate's remembered password
    std::shared_ptr<RecordingEffects> effects;
};

TEST_F(AuthGateTest, FirstStartShowsTheLoginPageWithEmptyFields)
{
    auto service = makeService();
    auto gate = makeGate(*service);
    EXPECT_EQ(gate->view(), "loading");
    EXPECT_EQ(gate->statusText(), "正在初始化");
    QStringList statuses;
    QObject::connect(gate.get(), &QuorvelAuthGateState::changed, [&] {
        if (statuses.isEmpty() || statuses.last() != gate->statusText())
            statuses << gate->statusText();
    });
    restore(*gate);
    EXPECT_TRUE(statuses.contains("加载线路中"));
    EXPECT_EQ(gate->view(), "login");
    EXPECT_EQ(gate->email(), "");
    EXPECT_EQ(gate->password(), "");
    EXPECT_FALSE(gate->remember());
    EXPECT_FALSE(gate->error());
    // The panel's public settings: a description, no name.
    ASSERT_TRUE(gate->guestConfig());
    EXPECT_EQ(gate->appDescription(), "demo");
    EXPECT_FALSE(gate->appName());
    EXPECT_TRUE(effects->calls.isEmpty());
}

TEST_F(AuthGateTest, RememberedCredentialsFillTheFieldsOnlyWhenTheFlagIsOn)
{
    struct Case {
        const char *name;
        std::optional<bool> flag;
        bool legacyPassword; // an earlier installation kept it in the settings file
        QString email, password;
    };
    const Case cases[] = {
        {"flag on", true, false, "me@example.com", "p@ss word"},
        {"flag off, values stored", false, false, "", ""},
        {"flag absent", std::nullopt, false, "", ""},
        {"flag on, password in the settings file", true, true, "me@example.com", "legacy-pw"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store->clear();
        secrets.entries.clear();
        if (c.flag)
            store->set(kRememberFlagKey, *c.flag);
        store->set(kRememberEmailKey, "me@example.com");
        if (c.legacyPassword)
            store->set(kRememberPasswordKey, "legacy-pw");
        else
            secrets.entries.insert(kRememberPasswordKey, "p@ss word");
        auto service = makeService();
        auto gate = makeGate(*service);
        restore(*gate);
        EXPECT_EQ(gate->remember(), c.flag.value_or(false));
        EXPECT_EQ(gate->email(), c.email);
        EXPECT_EQ(gate->password(), c.password);
        if (c.legacyPassword) {
            EXPECT_FALSE(store->get(kRememberPasswordKey)) << "the clear copy stays in the settings file";
            EXPECT_EQ(secrets.entries.value(kRememberPasswordKey), "legacy-pw");
        }
    }
}

TEST_F(AuthGateTest, AStoredSessionRefreshesTheSubscriptionSilentlyAndShowsHome)
{
    storeSession();
    auto service = makeService();
    auto gate = makeGate(*service);
    restore(*gate);
    EXPECT_EQ(gate->view(), "home");
    EXPECT_EQ(gate->email(), "demo@example.com");
    // Silent: the profile is refreshed and made current, the proxy setting and state are left alone.
    EXPECT_EQ(effects->calls, QStringList{"import"});
    EXPECT_TRUE(effects->importedUrl.contains("tok"));
    EXPECT_TRUE(effects->toasts.isEmpty());
    EXPECT_FALSE(gate->error());
}

TEST_F(AuthGateTest, ASilentSyncFailureStillShowsHomeAndTheErrorAfterASignOut)
{
    storeSession();
    panel->setFaults("a:/api/v1/user/getSubscribe=fail");
    auto service = makeService();
    auto gate = makeGate(*service);
    restore(*gate);
    EXPECT_EQ(gate->view(), "home");
    EXPECT_TRUE(effects->toasts.isEmpty());
    EXPECT_TRUE(effects->calls.isEmpty());
    ASSERT_TRUE(gate->error());
    const QString error = *gate->error();
    EXPECT_FALSE(error.isEmpty());

    (void)waitForTask(service->logout());
    EXPECT_EQ(gate->view(), "login");
    EXPECT_EQ(gate->errorText(), error);
    gate->showRegister(); // a page link clears it
    EXPECT_FALSE(gate->error());
}

TEST_F(AuthGateTest, AnUnavailablePublicConfigurationIsIgnored)
{
    panel->setFaults("a:/api/v1/guest/comm/config=fail");
    auto service = makeService();
    auto gate = makeGate(*service);
    restore(*gate);
    EXPECT_EQ(gate->view(), "login");
    EXPECT_FALSE(gate->guestConfig());
    EXPECT_FALSE(gate->appDescription());
    EXPECT_FALSE(gate->error());
}

TEST_F(AuthGateTest, AnErrorBeforeTheSyncShowsTheLoginPageWithIt)
{
    storeSession();
    store->set(kRememberFlagKey, true);
    BrokenCredentialStore broken;
    auto service = makeService();
    auto gate = makeGate(*service, &broken);
    restore(*gate);
    EXPECT_FALSE(gate->session());
    EXPECT_EQ(gate->view(), "login");
    EXPECT_EQ(gate->errorText(), "凭据存储不可用");
}

TEST_F(AuthGateTest, LoginImportsTheSubscriptionAndStartsTheProxy)
{
    struct Case {
        const char *name;
        bool remember;
    };
    for (const Case c : {Case{"remember on", true}, Case{"remember off", false}}) {
        SCOPED_TRACE(c.name);
        store->clear();
        secrets.entries.clear();
        // Values of an earlier login that an unticked box removes.
        store->set(kRememberEmailKey, "old@example.com");
        secrets.entries.insert(kRememberPasswordKey, "old");
        effects->calls.clear();
        auto service = makeService();
        auto gate = makeGate(*service);
        restore(*gate);
        gate->setEmail("  demo@example.com ");
        gate->setPassword("demo-password");
        gate->setRemember(c.remember);
        QStringList views;
        QObject::connect(gate.get(), &QuorvelAuthGateState::changed, [&] {
            if (views.isEmpty() || views.last() != gate->view())
                views << gate->view();
        });
        gate->login();
        EXPECT_TRUE(gate->busy());
        ASSERT_TRUE(waitUntil([&] { return !gate->busy(); }));
        EXPECT_EQ(views, (QStringList{"login", "loading", "home"}));
        EXPECT_EQ(effects->calls, (QStringList{"systemProxy", "import", "start"}));
        EXPECT_TRUE(effects->toasts.isEmpty());
        EXPECT_EQ(store->get(kRememberFlagKey), quorvel::models::Json(c.remember));
        if (c.remember) {
            EXPECT_EQ(store->get(kRememberEmailKey), quorvel::models::Json("demo@example.com"));
            EXPECT_EQ(secrets.entries.value(kRememberPasswordKey), "demo-password");
        } else {
            EXPECT_FALSE(store->get(kRememberEmailKey));
            EXPECT_FALSE(secrets.entries.contains(kRememberPasswordKey));
        }
        // The password never reaches the settings file.
        EXPECT_FALSE(QString::fromStdString(store->values().dump()).contains("demo-password"));
    }
}

// Without a credential store that takes the session, the sign-in lasts for this run
// only: the gate says so on the login page and in a toast on the way home.
TEST_F(AuthGateTest, ASessionThatCannotBeKeptIsAnnounced)
{
    const QString warning = QStringLiteral("系统凭据存储不可用，登录状态不会保存，下次启动需要重新登录");
    BrokenCredentialStore broken;
    struct Case
    {
        const char *name;
        quorvel::common::CredentialStore *sessionStore;
        QString want;
    } cases[] = {
        {"no credential store", nullptr, warning},
        {"a store that refuses", &broken, warning},
        {"a working store", &sessionSecrets, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        effects->toasts.clear();
        auto serviceConfig = config();
        serviceConfig.credentials = c.sessionStore;
        services.push_back(std::make_unique<QuorvelAuthService>(serviceConfig));
        auto &service = *services.back();
        auto gate = makeGate(service);
        restore(*gate);
        gate->setEmail("demo@example.com");
        gate->setPassword("demo-password");
        gate->login();
        ASSERT_TRUE(waitUntil([&] { return !gate->busy(); }));
        EXPECT_EQ(gate->view(), "home");
        EXPECT_EQ(gate->sessionWarning(), c.want);
        EXPECT_EQ(effects->toasts, c.want.isEmpty() ? QStringList() : QStringList{c.want});
        (void)waitForTask(service.logout());
        EXPECT_EQ(gate->view(), "login");
        EXPECT_EQ(gate->sessionWarning(), c.want);
    }
}

TEST_F(AuthGateTest, FailuresOfTheHandlersLeaveTheUserOnTheirPage)
{
    auto service = makeService();
    auto gate = makeGate(*service);
    restore(*gate);

    // A refused login: the panel's message, fields kept, nothing stored.
    gate->setEmail("demo@example.com");
    gate->setPassword("wrong");
    gate->setRemember(true);
    gate->login();
    ASSERT_TRUE(waitUntil([&] { return !gate->busy(); }));
    EXPECT_EQ(gate->view(), "login");
    EXPECT_EQ(gate->errorText(), "邮箱或密码错误");
    EXPECT_EQ(gate->password(), "wrong");
    EXPECT_FALSE(store->get(kRememberFlagKey));

    // An invalid form sends nothing.
    panel->clearLog();
    gate->setEmail("   ");
    gate->login();
    EXPECT_FALSE(gate->busy());
    QTest::qWait(50);
    EXPECT_TRUE(panel->requests("/api/v1/passport/auth/login").empty());

    // A refused reset stays on its page.
    gate->showForgotPassword();
    panel->setFaults("a:/api/v1/passport/auth/forget=fail");
    gate->resetPassword("demo@example.com", "123456", "new-password");
    ASSERT_TRUE(waitUntil([&] { return !gate->busy(); }));
    EXPECT_EQ(gate->view(), "forgotPassword");
    EXPECT_EQ(gate->errorText(), "余额不足");
}

TEST_F(AuthGateTest, ASyncFailureAfterLoginToastsAndShowsHomeWithoutStarting)
{
    struct Case {
        const char *name;
        const char *fault;
        bool failImport;
        QStringList calls;
    };
    const Case cases[] = {
        {"subscription refused", "a:/api/v1/user/getSubscribe=fail", false, {}},
        {"import failed", "", true, {"systemProxy", "import"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        panel->setFaults(c.fault);
        effects->calls.clear();
        effects->toasts.clear();
        effects->failImport = c.failImport;
        auto service = makeService();
        auto gate = makeGate(*service);
        restore(*gate);
        gate->setEmail("demo@example.com");
        gate->setPassword("demo-password");
        gate->login();
        ASSERT_TRUE(waitUntil([&] { return !gate->busy(); }));
        EXPECT_EQ(gate->view(), "home");
        EXPECT_EQ(effects->calls, c.calls);
        ASSERT_EQ(effects->toasts.size(), 1);
        EXPECT_EQ(effects->toasts[0], gate->errorText());
        (void)waitForTask(service->logout());
    }
}

TEST_F(AuthGateTest, RegistrationSignsInAndASignOutReturnsToRegistration)
{
    auto service = makeService();
    auto gate = makeGate(*service);
    restore(*gate);
    gate->showRegister();
    gate->registerAccount(" new@example.com ", "Secret-123", "", "");
    ASSERT_TRUE(waitUntil([&] { return !gate->busy(); }));
    EXPECT_EQ(gate->view(), "home");
    EXPECT_EQ(effects->calls, (QStringList{"systemProxy", "import", "start"}));
    const auto sent = panel->requests("/api/v1/passport/auth/register");
    ASSERT_EQ(sent.size(), 1u);
    const QString body = QString::fromStdString(sent[0]["body"].get<std::string>());
    EXPECT_TRUE(body.contains("\"email\":\"new@example.com\"")) << body.toStdString();
    EXPECT_FALSE(body.contains("email_code")) << "an empty code is not sent";
    EXPECT_FALSE(store->get(kRememberFlagKey)) << "registration remembers nothing";

    (void)waitForTask(service->logout());
    EXPECT_EQ(gate->view(), "register");
}

TEST_F(AuthGateTest, APasswordResetReturnsToLoginWithTheAddressFilled)
{
    auto service = makeService();
    auto gate = makeGate(*service);
    restore(*gate);
    gate->setPassword("old");
    gate->showForgotPassword();
    gate->resetPassword("  demo@example.com ", " 123456 ", "new-password");
    ASSERT_TRUE(waitUntil([&] { return !gate->busy(); }));
    EXPECT_EQ(gate->view(), "login");
    EXPECT_EQ(gate->email(), "demo@example.com");
    EXPECT_EQ(gate->password(), "");
    EXPECT_EQ(gate->infoText(), "密码已重置，请使用新密码登录");
    EXPECT_FALSE(gate->error());
    EXPECT_TRUE(effects->calls.isEmpty());
}

TEST_F(AuthGateTest, AGateRemovedDuringALoginIsLeftAlone)
{
    auto service = makeService();
    auto gate = makeGate(*service);
    restore(*gate);
    panel->setFaults("a:/api/v1/passport/auth/login=slow:400");
    gate->setEmail("demo@example.com");
    gate->setPassword("demo-password");
    gate->setRemember(true);
    gate->login();
    gate.reset();
    // The call finishes with its own effects (the stored session); the removed gate does nothing more.
    ASSERT_TRUE(waitUntil([&] { return service->sessionNotifier.value().has_value(); }));
    QTest::qWait(300);
    EXPECT_TRUE(effects->calls.isEmpty());
    EXPECT_FALSE(store->get(kRememberFlagKey));
}

// The account pages' Qt Quick test: a provider service talking to the fake panel
// on 127.0.0.1, a signed-in session, a settings file of its own, an image picker
// that hands over what the test chose, and the toasts, links and clipboard texts
// the pages produce visible to the test.
#include "fake_panel_process.h"
#include "loopback_https_site.h"
#include "qml_plugins.h"
#include "qml_test_setup.h"

#include "views/account/account_rows.h"
#include "views/account/account_rules.h"
#include "views/account/support_chat.h"

#include <QQmlEngine>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtQuickTest>
#include <QQuickWindow>

#include <memory>

class AccountQmlSetup : public quorvel::testing::QmlTestSetup
{
    Q_OBJECT
    Q_PROPERTY(QStringList toasts READ toasts NOTIFY toastsChanged)
    Q_PROPERTY(int chatOpens READ chatOpens NOTIFY toastsChanged)
    Q_PROPERTY(QStringList openedLinks MEMBER m_links NOTIFY toastsChanged)
    Q_PROPERTY(QStringList copied MEMBER m_copied NOTIFY toastsChanged)
    /// What the image picker gives next: a path with bytes, "" for a cancelled pick.
    Q_PROPERTY(QString pickPath MEMBER m_pickPath)
    Q_PROPERTY(QByteArray pickBytes MEMBER m_pickBytes)
    /// A loopback server that only counts the connections it gets: the chat
    /// window must send none of its refused pages there.
    Q_PROPERTY(int webPort READ webPort CONSTANT)
    Q_PROPERTY(int webHits MEMBER m_webHits NOTIFY toastsChanged)
    /// The chat host of the test's build settings: the web engine reaches it on the
    /// loopback https site below (and reaches no other name at all).
    Q_PROPERTY(QString chatHost READ chatHost CONSTANT)
public:
    [[nodiscard]] QStringList toasts() const { return m_toasts; }
    [[nodiscard]] int chatOpens() const { return m_chatOpens; }

    /// Signs the demo account in again (a test may have logged out).
    Q_INVOKABLE void signIn()
    {
        m_service->sessionNotifier.setValue(
            quorvel::panel::QuorvelSession{QStringLiteral("Demo@Example.com "), QStringLiteral("Bearer demo-auth-token")});
    }
    Q_INVOKABLE void signOut() { m_service->sessionNotifier.setValue(std::nullopt); }
    /// Fault script of the fake panel ("" clears it), e.g. "a:/api/v1/user/ticket/fetch=fail".
    Q_INVOKABLE void setFaults(const QString &script) { m_panel.setFaults(script); }
    /// Requests the panel received on a path, counted.
    Q_INVOKABLE int requestCount(const QString &path) { return int(m_panel.requests(path.toStdString()).size()); }
    Q_INVOKABLE void clearLog() { m_panel.clearLog(); }
    /// Notices the panel serves instead of its canned ones (a JSON array; "" restores them).
    Q_INVOKABLE void setNotices(const QString &array) { m_panel.setNotices(array.toUtf8()); }
    /// Commission the panel keeps and really moves to the balance; -1 restores the canned replies.
    Q_INVOKABLE void setCommission(int availableCents, int balanceCents)
    {
        m_panel.setCommission(availableCents, balanceCents);
    }
    /// The body of the last request the panel received on a path, as text.
    Q_INVOKABLE QString lastRequestBody(const QString &path)
    {
        const auto found = m_panel.requests(path.toStdString());
        return found.empty() ? QString() : QString::fromStdString(found.back().value("body", std::string()));
    }
    Q_INVOKABLE void setStoredText(const QString &key, const QString &value)
    {
        m_store->set(key.toStdString(), value.toStdString());
    }
    [[nodiscard]] int webPort() const { return m_web.serverPort(); }
    [[nodiscard]] static QString chatHost() { return QString::fromLatin1(chatHostName); }
    /// The address the online-support row opens for the signed-in account.
    Q_INVOKABLE QUrl chatAddress() const
    {
        return quorvel::account::supportChatUrl(chatHost(), QString::fromLatin1(chatWorkspace),
                                                m_service->sessionNotifier.value() ? m_service->sessionNotifier.value()->email
                                                                                   : QString());
    }
    /// The paths the https site was asked for, in order.
    Q_INVOKABLE QStringList chatSiteRequests() const { return m_chatSite.requested(); }
    /// Where a run asked for screenshots of the windows (QUORVEL_SHOTS_DIR), else "".
    Q_INVOKABLE QString shotsDir() const { return qEnvironmentVariable("QUORVEL_SHOTS_DIR"); }
    /// Opens the support chat's window in the engine of `caller`, its data in the
    /// test's own folder.
    Q_INVOKABLE QObject *openChatWindow(QObject *caller, const QUrl &url, const QString &host)
    {
        return quorvel::account::openSupportChatWindow(*qmlEngine(caller), url, host,
                                                       m_dir.filePath(QStringLiteral("chat/QuorvelCrisp")));
    }
    Q_INVOKABLE QString storedText(const QString &key) const
    {
        const auto value = m_store->get(key.toStdString());
        return value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QStringLiteral("<none>");
    }

signals:
    void toastsChanged();

protected:
    void prepare() override
    {
        if (!m_panel.start())
            qFatal("the fake panel did not start");
        if (!m_web.listen(QHostAddress::LocalHost))
            qFatal("the loopback web server did not start");
        startChatSite();
        QObject::connect(&m_web, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_web.nextPendingConnection()) {
                ++m_webHits;
                socket->deleteLater();
            }
            Q_EMIT toastsChanged();
        });
        m_panel.setMirror(1, QStringLiteral("%1 | %2").arg(m_panel.node("a"), m_panel.node("b")).toUtf8());
        m_store = quorvel::common::SettingsStore::open(m_dir.filePath(QStringLiteral("settings.json")));
        // Today is already checked in for this account: the rows must not call the panel.
        m_store->set("quorvel_daily_checkin_last_date_demo@example.com", "2026-03-05");
        quorvel::panel::QuorvelServiceConfig config;
        config.store = &*m_store;
        config.mirrorUrls = {m_panel.url(QStringLiteral("/mirror1/ovcache.txt")),
                             m_panel.url(QStringLiteral("/mirror2/ovcache.txt"))};
        config.listKey = "pelmoraste.net47";
        config.imageHostBaseUrl = m_panel.node(QStringLiteral("img"));
        config.imageHostKey = "test-image-key";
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
        deps.openUrl = [this](const QUrl &url) {
            m_links << url.toString();
            Q_EMIT toastsChanged();
        };
        deps.copyText = [this](const QString &text) {
            m_copied << text;
            Q_EMIT toastsChanged();
        };
        deps.pickImage = [this]() -> QCoro::Task<std::optional<quorvel::common::PickedFile>> {
            if (m_pickPath.isEmpty())
                co_return std::nullopt;
            co_return quorvel::common::PickedFile{QString(), m_pickPath, m_pickBytes};
        };
        deps.website = QStringLiteral("https://site.example.test/");
        deps.chatHost = chatHost();
        deps.chatWorkspaceId = QString::fromLatin1(chatWorkspace);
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
    static constexpr const char *chatHostName = "chat.example.test";
    static constexpr const char *chatWorkspace = "0f8e4c2a-5b1d-4e7f-9a3c-6d2b8e1f4a70";

    /// The chat page asks for every browser right it can as soon as it loads and
    /// writes the answers into its title, for the test to read.
    void startChatSite()
    {
        const QByteArray page = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>chat</title></head>
<body><p>chat</p><script>
const answers = {};
function answer(name, value) {
  answers[name] = String(value);
  document.title = Object.keys(answers).sort().map(k => k + "=" + answers[k]).join(";");
}
Notification.requestPermission().then(r => answer("notifications", r), e => answer("notifications", e.name));
navigator.geolocation.getCurrentPosition(() => answer("location", "granted"), e => answer("location", e.code));
navigator.mediaDevices.getUserMedia({audio: true, video: true})
  .then(() => answer("media", "granted"), e => answer("media", e.name));
</script></body></html>)";
        if (!m_chatSite.start(chatHostName, {{QByteArrayLiteral("/chat/embed/"), page}}))
            qFatal("the loopback https site did not start");
        // Test-only: the browser takes the site's self-made certificate and finds the
        // chat host on the site; every other name stays unknown, so no page leaves
        // 127.0.0.1. The product's view keeps the browser's certificate checks. A
        // stand-in camera and microphone make the page's ask for them reach the window
        // (with no device at all the browser answers "not found" by itself).
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        flags += " --use-fake-device-for-media-stream --ignore-certificate-errors --host-resolver-rules=\"MAP " + QByteArray(chatHostName)
                 + " 127.0.0.1:" + QByteArray::number(m_chatSite.port()) + ", MAP * ~NOTFOUND\"";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
    }

    FakePanelProcess m_panel;
    QTemporaryDir m_dir;
    std::optional<quorvel::common::SettingsStore> m_store;
    std::unique_ptr<quorvel::panel::QuorvelAuthService> m_service;
    QStringList m_toasts, m_links, m_copied;
    QString m_pickPath;
    QByteArray m_pickBytes;
    int m_chatOpens = 0;
    QTcpServer m_web;
    LoopbackHttpsSite m_chatSite;
    int m_webHits = 0;
};

int main(int argc, char **argv)
{
    // The support chat's web view needs a shared OpenGL context before the web
    // engine loads. The client makes it when the chat is first opened (checked by
    // the app's window tests); the test files here load the web engine's module
    // with themselves, so the context comes from Qt at start instead. Like the
    // client, nothing calls into the web engine at start (its QML module loads it),
    // and the browser sandbox is off: it refuses to start for root (CI's user).
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QTEST_SET_MAIN_SOURCE_PATH
    AccountQmlSetup setup;
    return quick_test_main_with_setup(argc, argv, "provider_account_qml_test", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "account_qml_test_main.moc"

// The whole client in this process, made the way main() makes it (AppRuntime:
// settings, container, profiles, language, the root window and the start-up after
// the first frame), against the fake panel and the stand-in core, both real
// processes on 127.0.0.1, in a temporary home. The stand-in core is QuorvelCore
// next to this program, where the client looks for its core.
//
// The cases run in the order written, as one user's session: a refused sign-in
// first (the proxy stays off), then an accepted one (the subscription becomes the
// current profile, the proxy starts, a loopback page is fetched through the mixed
// port and the traffic counters move), then the proxy is stopped; the TUN switch
// asks the real helper program (on a loopback port of its own) behind a fake
// service manager; and at the end a SIGTERM ends the client as its own exit does.
//
// Nothing leaves the machine: the IP check asks a loopback server, and the
// stand-in core notes every destination it is asked to reach, which must all
// lie in 127.0.0.0/8.
#include "fake_panel_process.h"

#include "actions/setup_action.h"
#include "actions/system_action.h"
#include "app/app_runtime.h"
#include "app/client_startup.h"
#include "app/global_state.h"
#include "common/app_path.h"
#include "common/preferences.h"
#include "common/request.h"
#include "common/wait_for_task.h"
#include "core/bridge/core_controller.h"
#include "models/config.h"
#include "platform/port_owner.h"
#include "platform/url_scheme.h"
#include "providers/database_lists.h"
#include "providers/derived_state.h"
#include "providers/runtime_providers.h"
#include "providers/settings_providers.h"
#include "widgets/theme.h"
#include "qml_plugins.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QProcess>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqml.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using namespace quorvel;
namespace pr = quorvel::providers;

namespace {

// Generous: the machine may be loaded and everything runs under the sanitizers.
constexpr int kWaitMs = 90'000;

/// Runs the event loop until `done` holds or the time is up; the answer is `done`'s last.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = kWaitMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QTest::qWait(20);
    }
    return true;
}

quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

/// Whether something accepts connections on the port (the event loop keeps running).
bool accepts(quint16 port)
{
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(QHostAddress::LocalHost, port);
    waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState
                           || socket.state() == QAbstractSocket::UnconnectedState; },
              5000);
    const bool connected = socket.state() == QAbstractSocket::ConnectedState;
    socket.abort();
    return connected;
}

/// A web server on loopback that answers every request with one page.
class PageServer
{
public:
    static constexpr const char *kBody = "hello from the loopback page";

    bool listen()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                auto head = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                    head->append(socket->readAll());
                    if (!head->contains("\r\n\r\n"))
                        return;
                    m_requests.append(head->left(head->indexOf("\r\n")));
                    const QByteArray body(kBody);
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return m_server.listen(QHostAddress::LocalHost, 0);
    }
    [[nodiscard]] QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }
    [[nodiscard]] const QList<QByteArray> &requests() const { return m_requests; }

private:
    QTcpServer m_server;
    QList<QByteArray> m_requests;
};

/// Fetches `url` with the mixed port as the HTTP proxy (an absolute-form request
/// sent to the port itself, so nothing can bypass it); the whole answer.
QByteArray fetchThroughProxy(quint16 proxyPort, const QString &url)
{
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    QByteArray answer;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer.append(socket.readAll()); });
    socket.connectToHost(QHostAddress::LocalHost, proxyPort);
    if (!waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 10'000))
        return {};
    const QUrl target(url);
    socket.write("GET " + target.toEncoded() + " HTTP/1.1\r\nHost: " + target.authority().toUtf8()
                 + "\r\nConnection: close\r\n\r\n");
    waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 30'000);
    answer.append(socket.readAll());
    return answer;
}

/// Programs this process started that are still running (or not yet reaped) whose
/// command line holds `needle`.
int childrenRunning(const QByteArray &needle)
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &pid : children.readAll().split(' ')) {
            QFile command(QStringLiteral("/proc/%1/cmdline").arg(QString::fromLatin1(pid.trimmed())));
            if (!pid.trimmed().isEmpty() && command.open(QIODevice::ReadOnly) && command.readAll().contains(needle))
                ++count;
        }
    }
    return count;
}

/// The folders the client keeps its data and settings in, apart from the user's.
QTemporaryDir &clientHome()
{
    static QTemporaryDir dir;
    return dir;
}

/// What the client asked of a desktop tool (the stubs of main(), one call a line).
QByteArray toolCalls(const char *tool)
{
    QFile calls(clientHome().filePath(QLatin1String(tool) + QStringLiteral(".calls")));
    return calls.open(QIODevice::ReadOnly) ? calls.readAll() : QByteArray();
}

/// Every destination the stand-in core was asked to reach, "host:port" a line.
QString destinationsPath()
{
    return clientHome().filePath(QStringLiteral("destinations.log"));
}

QStringList destinations()
{
    QFile file(destinationsPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

/// Whether a recorded "host:port" names an address in 127.0.0.0/8.
bool isLoopback(const QString &destination)
{
    const QString host = destination.section(u':', 0, -2).remove(u'[').remove(u']');
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol;
}

/// Answers every request as a public-address service would, for the client's IP check.
class IpServer
{
public:
    bool listen()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->peek(socket->bytesAvailable()).contains("\r\n\r\n"))
                        return;
                    socket->readAll();
                    ++m_requests;
                    const QByteArray body(R"({"ip":"127.0.0.9","country_code":"ZZ"})");
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                                  "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return m_server.listen(QHostAddress::LocalHost, 0);
    }
    [[nodiscard]] QString url() const { return QStringLiteral("http://127.0.0.1:%1/json").arg(m_server.serverPort()); }
    [[nodiscard]] int requests() const { return m_requests; }

private:
    QTcpServer m_server;
    int m_requests = 0;
};

/// The system's service manager as the TUN switch sees it: what it says of the
/// helper service, and an installation that works or is refused.
struct ServiceManagerScript
{
    platform::ServiceManagerState state = platform::ServiceManagerState::notInstalled;
    bool installWorks = false;
    int queries = 0;
    int installs = 0;
};

class ScriptedServiceManager final : public platform::HelperServiceManager
{
public:
    explicit ScriptedServiceManager(std::shared_ptr<ServiceManagerScript> script) : m_script(std::move(script)) {}
    QCoro::Task<platform::ServiceManagerState> queryService() override
    {
        ++m_script->queries;
        co_return m_script->state;
    }
    QCoro::Task<bool> installService(bool) override
    {
        ++m_script->installs;
        if (m_script->installWorks)
            m_script->state = platform::ServiceManagerState::running;
        co_return m_script->installWorks;
    }

private:
    std::shared_ptr<ServiceManagerScript> m_script;
};

/// The real helper program on a free loopback port with a secret of its own.
class HelperProgram
{
public:
    static constexpr const char *kSecret = "5e0c7d3f9a1b2c4d6e8f0a1b3c5d7e9f1a2b3c4d5e6f7a8b9c0d1e2f3a4b5c6d";

    ~HelperProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000))
                m_process.kill();
        }
    }
    bool start()
    {
        QFile secret(secretPath());
        if (!secret.open(QIODevice::WriteOnly) || secret.write(QByteArray(kSecret) + '\n') <= 0)
            return false;
        secret.close();
        ::chmod(QFile::encodeName(secretPath()).constData(), 0600);
        m_process.start(QStringLiteral(QUORVEL_HELPER_DAEMON),
                        {QStringLiteral("--secret-file"), secretPath(), QStringLiteral("--port"), QStringLiteral("0")});
        if (!m_process.waitForStarted(5000))
            return false;
        QByteArray out;
        while (!out.contains('\n') && m_process.waitForReadyRead(10'000))
            out += m_process.readAllStandardOutput();
        const auto match = QRegularExpression(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"))
                               .match(QString::fromLatin1(out));
        m_port = match.hasMatch() ? quint16(match.captured(1).toUInt()) : 0;
        return m_port != 0;
    }
    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] static QString secretPath() { return clientHome().filePath(QStringLiteral("helper-secret")); }

private:
    QProcess m_process;
    quint16 m_port = 0;
};

class ClientEndToEnd : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        panel = std::make_unique<FakePanelProcess>();
        ASSERT_TRUE(panel->start()) << "the fake panel did not start";
        mixedPort = freePort();
        ASSERT_NE(mixedPort, 0);
        seedHome();
        ipServer = std::make_unique<IpServer>();
        ASSERT_TRUE(ipServer->listen());
        common::Request::instance().setIpServices(
            {common::IpService{ipServer->url(), QStringLiteral("ip"), QStringLiteral("country_code")}});
        helper = std::make_unique<HelperProgram>();
        ASSERT_TRUE(helper->start()) << "the helper program did not start";
        serviceManager = std::make_shared<ServiceManagerScript>();

        app::AppRuntimeOptions options;
        options.helper.port = helper->port();
        options.helper.secretFilePath = HelperProgram::secretPath();
        // The helper runs as this user here, not as root as when installed.
        options.helper.ownerCheck = std::make_shared<platform::ProcPortOwnerCheck>(static_cast<quint32>(::geteuid()));
        options.helperServiceManager = [] { return std::make_unique<ScriptedServiceManager>(serviceManager); };
        runtime = std::make_unique<app::AppRuntime>(std::move(options));
        ASSERT_NO_THROW(common::waitForTask(runtime->init(0)));
        engine = std::make_unique<QQmlApplicationEngine>();
        ASSERT_NO_THROW(runtime->show(*engine));
        ASSERT_FALSE(engine->rootObjects().isEmpty());
        window = qobject_cast<QQuickWindow *>(engine->rootObjects().constFirst());
        ASSERT_TRUE(window);
    }
    static void TearDownTestSuite()
    {
        // The URL-scheme registration runs xdg-mime once per scheme in the
        // background; it and the system proxy's gsettings end before the client does.
        const qsizetype schemes = platform::appUrlSchemes().size();
        EXPECT_TRUE(waitUntil([schemes] {
            return toolCalls("xdg-mime").count('\n') >= schemes && childrenRunning("xdg-mime") == 0
                   && childrenRunning("gsettings") == 0;
        })) << "the URL schemes were not registered";
        // As main() ends: the windows, then the runtime (the core goes with it).
        engine.reset();
        runtime.reset();
        panel.reset();
        helper.reset();
        ipServer.reset();
    }

    /// What an earlier run of the client leaves behind: the panel address it
    /// last used (there are no mirrors in this build), a mixed port of its own
    /// and the geo data the core reads.
    static void seedHome()
    {
        auto &preferences = common::Preferences::instance();
        models::Config config;
        config.patchClashConfig.mixedPort = mixedPort;
        ASSERT_TRUE(common::waitForTask(preferences.saveConfig(config)));
        preferences.setVersion();
        ASSERT_TRUE(preferences.store());
        preferences.store()->set("quorvel_api_base_url", panel->url(QString()).toStdString());
        const QString home = common::AppPath::instance().ensureHomeDir();
        for (const QString &name : core::CoreController::geoDataFiles()) {
            QFile file(QDir(home).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    static state::Container &container() { return app::GlobalState::instance().container(); }
    static QObject *find(const char *name) { return window ? window->findChild<QObject *>(QLatin1String(name)) : nullptr; }
    static QObject *gateState()
    {
        QObject *gate = find("authGate");
        return gate ? gate->property("gateState").value<QObject *>() : nullptr;
    }
    static QString gateText(const char *property)
    {
        QObject *gate = gateState();
        return gate ? gate->property(property).toString() : QString();
    }
    /// Clicks the item's centre, as a user would.
    static void click(const char *name)
    {
        auto *item = qobject_cast<QQuickItem *>(find(name));
        ASSERT_TRUE(item) << name;
        ASSERT_TRUE(item->isVisible() && item->isEnabled()) << name;
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }
    /// The window as it stands, saved as client_e2e_<name>.png in the working folder.
    static void savePicture(const char *name)
    {
        const QImage picture = window->grabWindow();
        EXPECT_FALSE(picture.isNull());
        picture.save(QStringLiteral("client_e2e_%1.png").arg(QLatin1String(name)));
    }
    static void signIn(const QString &password)
    {
        QObject *gate = gateState();
        ASSERT_TRUE(gate);
        gate->setProperty("email", QStringLiteral("demo@example.com"));
        gate->setProperty("password", password);
        click("loginButton");
    }

    static inline std::unique_ptr<FakePanelProcess> panel;
    static inline std::unique_ptr<IpServer> ipServer;
    static inline std::unique_ptr<HelperProgram> helper;
    static inline std::shared_ptr<ServiceManagerScript> serviceManager;
    static inline std::unique_ptr<app::AppRuntime> runtime;
    static inline std::unique_ptr<QQmlApplicationEngine> engine;
    static inline QQuickWindow *window = nullptr;
    static inline quint16 mixedPort = 0;
};

TEST_F(ClientEndToEnd, RefusedSignInLeavesTheProxyOff)
{
    // The first start: the sign-in page once the restore found no session.
    ASSERT_TRUE(waitUntil([] { return gateText("view") == QLatin1String("login"); }))
        << "view: " << gateText("view").toStdString();
    ASSERT_TRUE(waitUntil([] {
        auto *button = qobject_cast<QQuickItem *>(find("loginButton"));
        return button && button->isVisible() && button->width() > 0;
    }));
    // The core is connected and initialised by the start-up after the first frame.
    ASSERT_TRUE(waitUntil([] { return container().read(pr::initProvider); })) << "the core was not initialised";

    signIn(QStringLiteral("not-the-password"));
    ASSERT_TRUE(waitUntil([] { return !gateText("errorText").isEmpty() && !gateState()->property("busy").toBool(); }))
        << "no error after a refused sign-in";
    EXPECT_EQ(panel->requests("/api/v1/passport/auth/login").size(), 1u);
    EXPECT_EQ(gateText("view"), QLatin1String("login"));
    EXPECT_FALSE(gateState()->property("hasSession").toBool());
    EXPECT_TRUE(container().read(pr::profilesProvider).isEmpty());
    EXPECT_FALSE(container().read(pr::isStartProvider));
    EXPECT_FALSE(accepts(mixedPort)) << "the mixed port listens without a sign-in";
    EXPECT_FALSE(toolCalls("gsettings").contains("mode 'manual'")) << "the system proxy was set without a sign-in";
    savePicture("refused");
}

TEST_F(ClientEndToEnd, SignInImportsTheSubscriptionAndProxiesTraffic)
{
    ASSERT_TRUE(waitUntil([] { return gateText("view") == QLatin1String("login") && !gateState()->property("busy").toBool(); }));
    signIn(QStringLiteral("demo-password"));

    // The subscription becomes the current profile.
    ASSERT_TRUE(waitUntil([] {
        const auto profiles = container().read(pr::profilesProvider);
        return profiles.size() == 1 && container().read(pr::currentProfileIdProvider) == profiles.constFirst().id;
    })) << "the subscription did not become the current profile";
    const models::Profile profile = container().read(pr::profilesProvider).constFirst();
    EXPECT_TRUE(profile.url.contains(QLatin1String("/api/v1/client/subscribe"))) << profile.url.toStdString();
    EXPECT_FALSE(panel->requests("/api/v1/client/subscribe").empty());
    EXPECT_TRUE(container().read(pr::networkSettingProvider).systemProxy);

    // The home page behind the gate, and the proxy started.
    ASSERT_TRUE(waitUntil([] { return gateText("view") == QLatin1String("home"); }))
        << "view: " << gateText("view").toStdString() << ", error: " << gateText("errorText").toStdString();
    ASSERT_TRUE(waitUntil([] { return container().read(pr::isStartProvider); })) << "the proxy did not start";
    ASSERT_TRUE(waitUntil([] { return accepts(mixedPort); })) << "the mixed port does not listen";
    // The system proxy follows: the desktop's proxy points at the mixed port.
    EXPECT_TRUE(waitUntil([] {
        const QByteArray calls = toolCalls("gsettings");
        return calls.contains("set org.gnome.system.proxy.http port " + QByteArray::number(mixedPort))
               && calls.contains("set org.gnome.system.proxy mode 'manual'");
    })) << toolCalls("gsettings").toStdString();

    savePicture("home");

    // A loopback page through the mixed port as an HTTP proxy.
    PageServer page;
    ASSERT_TRUE(page.listen());
    const QByteArray answer = fetchThroughProxy(mixedPort, page.url(QStringLiteral("/through-the-proxy")));
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << answer.left(200).toStdString();
    EXPECT_TRUE(answer.endsWith(PageServer::kBody)) << answer.right(200).toStdString();
    ASSERT_EQ(page.requests().size(), 1);
    EXPECT_EQ(page.requests().constFirst(), QByteArray("GET /through-the-proxy HTTP/1.1"));

    // The client's traffic counters (what the dashboard shows) move.
    ASSERT_TRUE(waitUntil([] {
        const models::Traffic total = container().read(pr::totalTrafficProvider);
        return total.up.toDouble() > 0 && total.down.toDouble() >= double(qstrlen(PageServer::kBody));
    })) << "the traffic counters did not move";

    // Stopping closes the mixed port.
    auto stop = container().notifier(actions::setupActionProvider)->updateStatus(false);
    common::waitForTask(std::move(stop));
    EXPECT_TRUE(waitUntil([] { return !container().read(pr::isStartProvider); }));
    EXPECT_TRUE(waitUntil([] { return !accepts(mixedPort); })) << "the mixed port still listens after the stop";
    EXPECT_TRUE(waitUntil([] { return toolCalls("gsettings").endsWith("set org.gnome.system.proxy mode 'none'\n"); }))
        << toolCalls("gsettings").toStdString();
}

TEST_F(ClientEndToEnd, TheTextScaleIsTheDesktopsWhileTheSettingIsOff)
{
    // The desktop's factor is 1.2 here (the gsettings stub of main()).
    ASSERT_FALSE(container().read(pr::themeSettingProvider).textScale.enable);
    auto *theme = engine->singletonInstance<widgets::Theme *>(qmlTypeId("Quorvel.Widgets", 1, 0, "Theme"));
    ASSERT_TRUE(theme);
    EXPECT_DOUBLE_EQ(theme->textScale(), 1.2);
    container().notifier(pr::themeSettingProvider)->update([](models::ThemeProps props) {
        props.textScale = models::TextScale{true, 0.9};
        return props;
    });
    EXPECT_TRUE(waitUntil([&] { return qFuzzyCompare(theme->textScale(), 0.9); }, 5000)) << theme->textScale();
    container().notifier(pr::themeSettingProvider)->update([](models::ThemeProps props) {
        props.textScale.enable = false;
        return props;
    });
    EXPECT_TRUE(waitUntil([&] { return qFuzzyCompare(theme->textScale(), 1.2); }, 5000)) << theme->textScale();
}

TEST_F(ClientEndToEnd, TheTunSwitchAsksTheHelperAndOffersItsInstallation)
{
    ASSERT_TRUE(waitUntil([] { return container().read(pr::initProvider); }));
    const auto tunSwitch = [] { container().notifier(actions::systemActionProvider)->updateTun(); };
    const auto tunSetting = [] { return container().read(pr::patchClashConfigProvider).tun.enable; };
    const auto realTun = [] { return container().read(pr::realTunEnableProvider); };
    using State = platform::ServiceManagerState;
    struct Case
    {
        const char *name;
        State state;
        bool installWorks;
        int installs;     // installations offered
        bool tunOn;       // TUN really on for the core afterwards
    };
    const Case cases[] = {
        {"the helper runs and answers", State::running, false, 0, true},
        {"not installed, the installation is accepted", State::notInstalled, true, 1, true},
        {"installed but stopped, the installation is refused", State::stopped, false, 1, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        if (tunSetting())
            tunSwitch();
        ASSERT_TRUE(waitUntil([&] { return !tunSetting() && !realTun(); }));
        *serviceManager = ServiceManagerScript{k.state, k.installWorks, 0, 0};

        tunSwitch();
        ASSERT_TRUE(waitUntil([&] { return serviceManager->queries > 0 && realTun() == k.tunOn
                                           && tunSetting() == k.tunOn
                                           && container().read(pr::coreStatusProvider) == models::CoreStatus::connected; }))
            << "queries " << serviceManager->queries << ", installs " << serviceManager->installs << ", TUN "
            << realTun() << ", setting " << tunSetting();
        EXPECT_EQ(serviceManager->installs, k.installs);
    }
    if (tunSetting())
        tunSwitch();
    EXPECT_TRUE(waitUntil([&] { return !tunSetting() && !realTun(); }));
}

TEST_F(ClientEndToEnd, NothingTheClientDidLeftTheMachine)
{
    // The proxy runs again, so the IP check goes through the core once more.
    auto start = container().notifier(actions::setupActionProvider)->updateStatus(true);
    common::waitForTask(std::move(start));
    ASSERT_TRUE(waitUntil([] { return container().read(pr::isStartProvider) && accepts(mixedPort); }));
    EXPECT_TRUE(waitUntil([] { return ipServer->requests() > 0; })) << "the IP check did not reach the loopback server";

    const QStringList reached = destinations();
    EXPECT_FALSE(reached.isEmpty()) << "the stand-in core recorded nothing at " << destinationsPath().toStdString();
    for (const QString &destination : reached)
        EXPECT_TRUE(isLoopback(destination)) << "the core was asked to reach " << destination.toStdString();
}

TEST_F(ClientEndToEnd, SigtermEndsTheClientAsItsOwnExitDoes)
{
    // Running, with the desktop's proxy on the mixed port.
    if (!container().read(pr::isStartProvider)) {
        auto start = container().notifier(actions::setupActionProvider)->updateStatus(true);
        common::waitForTask(std::move(start));
    }
    ASSERT_TRUE(waitUntil([] { return container().read(pr::isStartProvider); }));
    ASSERT_TRUE(waitUntil([] { return toolCalls("gsettings").endsWith("set org.gnome.system.proxy mode 'manual'\n"); }))
        << toolCalls("gsettings").toStdString();
    // A setting still waiting for its debounced save.
    container().notifier(pr::appSettingProvider)->update([](models::AppSettingProps props) {
        props.minimizeOnExit = !props.minimizeOnExit;
        return props;
    });
    const bool minimizeOnExit = container().read(pr::appSettingProvider).minimizeOnExit;

    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    EXPECT_TRUE(waitUntil([] { return toolCalls("gsettings").endsWith("set org.gnome.system.proxy mode 'none'\n"); }))
        << toolCalls("gsettings").toStdString();
    EXPECT_TRUE(waitUntil([] { return !window->isVisible(); })) << "the window stayed open";
    EXPECT_TRUE(waitUntil([] { return !accepts(mixedPort); })) << "the core still runs";
    // The settings as the file holds them: the configuration is a JSON text under "config".
    QFile saved(common::AppPath::instance().sharedPreferencesPath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const auto file = models::Json::parse(saved.readAll().toStdString(), nullptr, false);
    ASSERT_TRUE(file.is_object() && file.contains("config") && file["config"].is_string());
    const auto config = models::Json::parse(file["config"].get<std::string>(), nullptr, false);
    ASSERT_TRUE(config.is_object());
    EXPECT_EQ(config.value("/appSettingProps/minimizeOnExit"_json_pointer, !minimizeOnExit), minimizeOnExit)
        << "the change waiting for its save was lost";
}

} // namespace

namespace {

/// A dbus-daemon for this run only, listening in the temporary home, with every
/// name free to own and no services it could start; stopped when the run ends.
struct PrivateBus
{
    QByteArray address;
    pid_t pid = 0;

    PrivateBus() = default;
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;
    PrivateBus(PrivateBus &&other) noexcept : address(std::move(other.address)), pid(std::exchange(other.pid, 0)) {}
    ~PrivateBus()
    {
        if (pid > 0)
            ::kill(pid, SIGTERM);
    }

    static std::optional<PrivateBus> start(const QString &folder)
    {
        const QString config = QDir(folder).filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        const QByteArray text =
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig><type>session</type>"
            "<listen>unix:path=" + QDir(folder).filePath(QStringLiteral("bus")).toUtf8() + "</listen>"
            "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
            "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return std::nullopt;
        file.close();
        // --fork returns once the bus listens; the address and the daemon's pid
        // come on two lines.
        const QByteArray command = "dbus-daemon --fork --print-address=1 --print-pid=1 --config-file='"
                                   + config.toUtf8() + "' 2>/dev/null";
        FILE *out = ::popen(command.constData(), "r");
        if (!out)
            return std::nullopt;
        char line[512];
        PrivateBus bus;
        if (std::fgets(line, sizeof line, out))
            bus.address = QByteArray(line).trimmed();
        if (std::fgets(line, sizeof line, out))
            bus.pid = pid_t(QByteArray(line).trimmed().toLong());
        ::pclose(out);
        if (bus.address.isEmpty() || bus.pid <= 0)
            return std::nullopt;
        return bus;
    }
};

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir &home = clientHome();
    if (!home.isValid())
        return 2;
    // Every folder the client, the desktop services and the platform's tools
    // write to lies in the temporary home; no session bus or desktop settings
    // of the user are reached.
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("GSETTINGS_BACKEND", "memory");
    // A session bus of the run's own, with no services to start: the credential
    // store's keychain then answers "no keychain here" at once. Without any bus the
    // keychain's secret-service route sometimes never answered, and the sign-in then
    // waited for its time limit instead of going on.
    const std::optional<PrivateBus> bus = PrivateBus::start(home.path());
    if (!bus) {
        std::fprintf(stderr, "dbus-daemon could not be started (scripts/setup installs it)\n");
        return 2;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus->address);
    // The desktop tools the client runs (xdg-mime for its URL schemes, gsettings
    // for the system proxy): stubs that note their calls, so the desktop's own
    // settings are never touched and the test sees what the client asked for.
    const QString bin = home.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    // The desktop's text scale is 1.2.
    for (const char *tool : {"xdg-mime", "gsettings"}) {
        QFile stub(QDir(bin).filePath(QLatin1String(tool)));
        const QByteArray script = "#!/bin/sh\necho \"$*\" >> \"$HOME/" + QByteArray(tool) + ".calls\"\n"
                                  "if [ \"$1 $3\" = \"get text-scaling-factor\" ]; then echo 1.2; fi\n";
        if (!stub.open(QIODevice::WriteOnly) || stub.write(script) != script.size())
            return 2;
        stub.close();
        stub.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", bin.toUtf8() + ':' + qgetenv("PATH"));
    // The stand-in core (a child) notes every destination it is asked to reach.
    qputenv("QUORVEL_STANDIN_DESTINATIONS", QFile::encodeName(destinationsPath()));
    // Offscreen has no OpenGL here: the software renderer draws the frames.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    app::configureApplication(app);
    return RUN_ALL_TESTS();
}

// The desktop glue on a container of fakes, offscreen: the window's events
// reach the window manager, the tray and the hot keys reach the commands, the
// install links reach the handler, and the actions' services drive the window,
// the tray, the system proxy and the helper.
#include "app/desktop/desktop_integration.h"
#include "app/desktop/elevated_entry.h"
#include "app/desktop/helper_bridge.h"
#include "app/desktop/platform_services.h"

#include "provider_fakes.h"
#include "desktop_fakes.h"
#include "providers/derived_state.h"
#include "providers/settings_providers.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QMoveEvent>
#include <QQuickWindow>
#include <QResizeEvent>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace quorvel;
using namespace quorvel::desktop::testing;
using desktop::DesktopIntegration;
using desktop::DesktopPlatformServices;
using providers::testing::Harness;

namespace {

struct CountingMemoryTrim final : platform::MemoryTrim
{
    void trim() override { ++trims; }
    int trims = 0;
};

struct DesktopFixture : ::testing::Test
{
    Harness h;
    int quits = 0;
    std::shared_ptr<DesktopPlatformServices> services =
        std::make_shared<DesktopPlatformServices>([this] { ++quits; });
    std::unique_ptr<state::Container> c =
        h.make({actions::platformServicesProvider.overrideWithValue(std::shared_ptr<actions::PlatformServices>(services))});
    RecordingActions actions;
    RecordingProxyPlatform *proxyPlatform = new RecordingProxyPlatform;
    platform::Proxy proxy{std::unique_ptr<platform::ProxyPlatform>(proxyPlatform)};
    FakeHotKeys *keys = nullptr; // owned by the integration
    QStringList render;
    QStringList copied;
    QList<bool> autoLaunch;
    QQuickWindow window;
    std::shared_ptr<CountingMemoryTrim> memoryTrim = std::make_shared<CountingMemoryTrim>();
    std::unique_ptr<DesktopIntegration> desktop;

    void SetUp() override
    {
        c->notifier(providers::windowSettingProvider)->setState(models::WindowProps{800, 600, 10, 20});
        makeDesktop(false);
    }

    void makeDesktop(bool keepMemoryWhileAway)
    {
        desktop.reset();
        desktop::DesktopOptions options;
        keys = new FakeHotKeys;
        options.hotKeys.reset(keys);
        options.memoryTrim = memoryTrim;
        options.keepMemoryWhileAway = keepMemoryWhileAway;
        options.proxy = &proxy;
        options.updateAutoLaunchStatus = [this](bool on) { autoLaunch << on; };
        options.copyText = [this](const QString &text) { copied << text; };
        options.applyRender = [this](bool paused) { render << (paused ? "pause" : "resume"); };
        options.debouncer = h.debouncer.get();
        desktop = std::make_unique<DesktopIntegration>(*c, actions, &window, std::move(options));
        h.turn();
    }

    void send(QEvent &&event) { QCoreApplication::sendEvent(&window, &event); }
};

TEST_F(DesktopFixture, WindowEventsReachTheWindowManager)
{
    // Moving writes the corner only, resizing the size only.
    send(QMoveEvent(QPoint(30, 40), QPoint(20, 10)));
    EXPECT_EQ(c->read(providers::windowSettingProvider), (models::WindowProps{800, 600, 40, 30}));
    send(QResizeEvent(QSize(900, 700), QSize(800, 600)));
    EXPECT_EQ(c->read(providers::windowSettingProvider), (models::WindowProps{900, 700, 40, 30}));

    // Minimising saves and pauses frames (after the render delay); coming
    // back or gaining focus resumes them at once.
    window.setWindowStates(Qt::WindowMinimized);
    EXPECT_EQ(actions.take(), QStringList{"savePreferencesDebounce"});
    // The parked geometry of a minimised window is not saved.
    send(QMoveEvent(QPoint(-32000, -32000), QPoint(30, 40)));
    send(QResizeEvent(QSize(160, 28), QSize(900, 700)));
    EXPECT_EQ(c->read(providers::windowSettingProvider), (models::WindowProps{900, 700, 40, 30}));
    h.advance(4999);
    EXPECT_TRUE(render.isEmpty());
    h.advance(1);
    EXPECT_EQ(render, QStringList{"pause"});
    window.setWindowStates(Qt::WindowNoState);
    EXPECT_EQ(render, (QStringList{"pause", "resume"}));
    window.setWindowStates(Qt::WindowMinimized);
    h.advance(5000);
    send(QFocusEvent(QEvent::FocusIn));
    EXPECT_EQ(render, (QStringList{"pause", "resume", "pause", "resume"}));
    EXPECT_EQ(actions.take(), QStringList{"savePreferencesDebounce"});
    window.setWindowStates(Qt::WindowNoState);
    // Maximising and back is no minimise: nothing saved, nothing paused.
    window.setWindowStates(Qt::WindowMaximized);
    window.setWindowStates(Qt::WindowNoState);
    h.advance(5000);
    EXPECT_TRUE(actions.take().isEmpty());
    EXPECT_EQ(render.size(), 4);

    // After init the system's close only asks; terminate goes straight to exit.
    desktop->initWindow(models::WindowProps{800, 600, 0, 0});
    window.show();
    actions.take();
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(actions.take(), QStringList{"handleBackOrExit"});
    desktop->windowExt().handleCall("shouldTerminate");
    desktop->windowExt().handleCall("taskbarCreated");
    EXPECT_EQ(actions.take(), QStringList{"handleExit"});

    // Launch at login follows its setting, debounced.
    c->notifier(providers::appSettingProvider)->update([](models::AppSettingProps p) {
        p.autoLaunch = !p.autoLaunch;
        return p;
    });
    h.turn();
    h.advance(600);
    EXPECT_EQ(autoLaunch.size(), 1);
}

TEST_F(DesktopFixture, AWhileAwayTheFreedHeapGoesBackUnlessKept)
{
    struct Case
    {
        const char *name;
        bool keep;
        int trimsAfterPause;
    };
    const Case cases[] = {
        {"given back", false, 1},
        {"kept (to measure what giving back saves)", true, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        makeDesktop(k.keep);
        memoryTrim->trims = 0;
        render.clear();
        window.setWindowStates(Qt::WindowMinimized);
        h.advance(4999);
        EXPECT_EQ(memoryTrim->trims, 0) << "before frames pause";
        h.advance(1);
        EXPECT_EQ(render, QStringList{"pause"});
        EXPECT_EQ(memoryTrim->trims, k.trimsAfterPause);
        // Coming back gives nothing back; going away again does, once.
        window.setWindowStates(Qt::WindowNoState);
        EXPECT_EQ(memoryTrim->trims, k.trimsAfterPause);
        window.setWindowStates(Qt::WindowMinimized);
        h.advance(5000);
        window.setWindowStates(Qt::WindowNoState);
        EXPECT_EQ(render, (QStringList{"pause", "resume", "pause", "resume"}));
        EXPECT_EQ(memoryTrim->trims, 2 * k.trimsAfterPause);
    }
}

TEST_F(DesktopFixture, WhatTheRenderThreadFreesAfterThePauseGoesBackToo)
{
    // The render thread lets the scene graph go after the pause's trim has
    // run, and says so from its own thread: one more trim follows, a short
    // while later, only while still away and giving memory back.
    struct Case
    {
        const char *name;
        bool keep;
        bool away;          // paused when the scene graph goes
        bool backInBetween; // the window returns before the late trim is due
        int lateTrims;
    };
    const Case cases[] = {
        {"away", false, true, false, 1},
        {"kept while away", true, true, false, 0},
        {"on screen (the graph went for another reason)", false, false, false, 0},
        {"back before it was due", false, true, true, 0},
    };
    const int delay = int(DesktopIntegration::kLateTrimDelay.count());
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        makeDesktop(k.keep);
        if (k.away) {
            window.setWindowStates(Qt::WindowMinimized);
            h.advance(5000);
        }
        const int before = memoryTrim->trims;
        emit window.sceneGraphInvalidated();
        h.turn();
        h.advance(delay - 1);
        EXPECT_EQ(memoryTrim->trims, before) << "not before its time";
        if (k.backInBetween)
            window.setWindowStates(Qt::WindowNoState);
        h.advance(1);
        EXPECT_EQ(memoryTrim->trims, before + k.lateTrims);
        h.advance(10 * delay);
        EXPECT_EQ(memoryTrim->trims, before + k.lateTrims) << "once";
        window.setWindowStates(Qt::WindowNoState);
        h.turn();
    }
}

TEST_F(DesktopFixture, ServicesDriveTheWindowTrayAndProxy)
{
    ASSERT_TRUE(services->hasWindow());
    desktop->initWindow(models::WindowProps{800, 600, 0, 0});
    services->showWindow();
    EXPECT_EQ(QCoro::waitFor(services->isWindowVisible()), std::optional<bool>(true));
    services->back();
    EXPECT_EQ(QCoro::waitFor(services->isWindowVisible()), std::optional<bool>(false));
    services->showWindow();

    // The system proxy's first update is the stop of the proxy manager.
    EXPECT_EQ(proxyPlatform->calls, QStringList{"stop"});
    QCoro::waitFor(services->stopSystemProxy());
    EXPECT_EQ(proxyPlatform->calls, (QStringList{"stop", "stop"}));

    ASSERT_TRUE(services->hasTray());
    models::TrayState state;
    state.isStart = true;
    services->updateTray(state);
    EXPECT_EQ(desktop->tray()->items(), platform::trayMenuItems(state));

    // Exit really closes the window (no close request) and ends the loop.
    services->exit();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(actions.take().isEmpty());

    // Without a helper service TUN cannot be authorised.
    EXPECT_EQ(QCoro::waitFor(services->authorizeCore()), platform::AuthorizeCode::error);

    // The facilities go with the integration; the services stay behind empty.
    desktop.reset();
    EXPECT_FALSE(services->hasWindow());
    EXPECT_FALSE(services->hasTray());
    EXPECT_FALSE(services->hasSystemProxy());
    EXPECT_EQ(QCoro::waitFor(services->isWindowVisible()), std::nullopt);
    services->exit();
    EXPECT_EQ(quits, 2);
}

TEST_F(DesktopFixture, TrayRebuildsOnADifferentStateAndAnswersClicks)
{
    EXPECT_TRUE(actions.take().isEmpty()) << "the first menu is start-up's";
    const auto setAutoLaunch = [this](bool on) {
        c->notifier(providers::appSettingProvider)->update([on](models::AppSettingProps p) {
            p.autoLaunch = on;
            return p;
        });
        h.turn();
    };
    const bool initial = c->read(providers::trayStateProvider).autoLaunch;
    setAutoLaunch(!initial);
    EXPECT_EQ(actions.take(), QStringList{"updateTray"});
    setAutoLaunch(!initial); // equal state
    c->notifier(providers::windowSettingProvider)->setState(models::WindowProps{1000, 700, 5, 5}); // not a tray input
    h.turn();
    EXPECT_TRUE(actions.take().isEmpty());

    // Menu items run their commands, then frames flow for a while.
    auto state = c->read(providers::trayStateProvider);
    services->updateTray(state);
    const auto &items = desktop->tray()->items();
    const auto indexOf = [&items](platform::TrayAction action) {
        for (int i = 0; i < items.size(); ++i)
            if (items[i].action == action)
                return i;
        ADD_FAILURE() << "no item";
        return -1;
    };
    desktop->render().pause();
    h.advance(5000);
    render.clear();
    desktop->tray()->click(indexOf(platform::TrayAction::updateStart));
    EXPECT_EQ(actions.take(), QStringList{"updateStart"});
    EXPECT_EQ(render, QStringList{"resume"});
    desktop->tray()->click(indexOf(platform::TrayAction::copyEnvVar));
    EXPECT_EQ(copied, QStringList{platform::trayEnvironmentLine(state.port)});
    desktop->tray()->click(indexOf(platform::TrayAction::exit));
    EXPECT_EQ(actions.take(), QStringList{"handleExit"});

    desktop->initWindow(models::WindowProps{800, 600, 0, 0});
    Q_EMIT desktop->tray()->showRequested();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(DesktopFixture, HotKeysRunTheirBindings)
{
    using models::HotAction;
    using models::KeyboardModifier;
    c->notifier(providers::hotKeyActionsProvider)
        ->setState({binding(HotAction::start, 0x04, {KeyboardModifier::control}),
                    binding(HotAction::view, 0x05, {KeyboardModifier::alt})});
    h.turn();
    ASSERT_EQ(keys->registered.size(), 2);
    keys->press(0x05);
    keys->press(0x04);
    EXPECT_EQ(actions.take(), (QStringList{"updateVisible", "updateStart"}));
}

// ---------------------------------------------------------------- links

TEST(DesktopLinks, OnlyInstallLinksReachTheHandlerWithTheirUrl)
{
    Harness h;
    auto c = h.make();
    RecordingActions actions;
    RecordingProxyPlatform *proxyPlatform = new RecordingProxyPlatform;
    platform::Proxy proxy{std::unique_ptr<platform::ProxyPlatform>(proxyPlatform)};
    desktop::DesktopOptions options;
    options.hotKeys = std::make_unique<FakeHotKeys>();
    options.proxy = &proxy;
    options.tray = false;
    DesktopIntegration desktop(*c, actions, nullptr, std::move(options));
    EXPECT_EQ(desktop.tray(), nullptr);
    EXPECT_EQ(desktop.window(), nullptr);

    const QStringList arguments{
        "--silent",
        "clash://install-config?url=https%3A%2F%2Fexample.com%2Fsub%3Ftoken%3Dabc",
        "clash://other-host?url=https%3A%2F%2Fexample.com%2Fa",      // another host
        "clashmeta://install-config",                                  // no url
        "clashmeta://install-config?name=x",                           // no url
        "clash://install-config?url=file%3A%2F%2F%2Fetc%2Fpasswd",     // not a web address
        "https://install-config?url=https%3A%2F%2Fexample.com%2Fb",    // not a scheme of ours
        "tolvane://install-config?url=http%3A%2F%2F127.0.0.1%3A8080%2Fc",
    };
    QList<QUrl> received;
    // Links of the start wait for the handler.
    desktop.deliverArguments(arguments);
    EXPECT_TRUE(received.isEmpty());
    desktop.setDeepLinkHandler([&received](const QUrl &url) { received << url; });
    EXPECT_EQ(received, (QList<QUrl>{QUrl("https://example.com/sub?token=abc"), QUrl("http://127.0.0.1:8080/c")}));
    received.clear();
    desktop.deliverArguments(arguments.mid(2));
    EXPECT_EQ(received, QList<QUrl>{QUrl("http://127.0.0.1:8080/c")});
}

// ---------------------------------------------------------------- helper

class FakeServiceManager final : public platform::HelperServiceManager
{
public:
    QStringList calls;
    QCoro::Task<platform::ServiceManagerState> queryService() override
    {
        calls << "query";
        co_return platform::ServiceManagerState::notInstalled;
    }
    QCoro::Task<bool> installService(bool replace) override
    {
        calls << (replace ? "replace" : "install");
        co_return false;
    }
};

class TrustingOwnerCheck final : public platform::PortOwnerCheck
{
public:
    bool isServedByHelper(const platform::HelperConnection &) override { return true; }
};

TEST(DesktopHelperBridge, CoreAndActionsReachTheHelper)
{
    // A port nobody listens on: every call to the helper fails.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();

    auto *manager = new FakeServiceManager;
    platform::HelperClientOptions options;
    options.host = QStringLiteral("127.0.0.1");
    options.port = port;
    options.timeout = 500ms;
    options.ownerCheck = std::make_shared<TrustingOwnerCheck>();
    options.secretFilePath = QStringLiteral("/nonexistent/helper-secret");
    desktop::DesktopHelper helper(options, QStringLiteral("/nonexistent/helper"), common::QtTimerSource::instance(),
                                  std::unique_ptr<platform::HelperServiceManager>(manager));
    EXPECT_FALSE(QCoro::waitFor(helper.coreHelper().checkIsAdmin()));
    EXPECT_FALSE(QCoro::waitFor(helper.coreHelper().startCoreByHelper(QStringLiteral("pipe"))));
    QCoro::waitFor(helper.coreHelper().stopCoreByHelper());
    EXPECT_EQ(manager->calls, QStringList{"query"});

    DesktopPlatformServices services([] {});
    services.setHelperService(&helper.service());
    EXPECT_EQ(QCoro::waitFor(services.authorizeCore()), platform::AuthorizeCode::error);
    EXPECT_TRUE(manager->calls.contains("install")) << manager->calls.join(',').toStdString();
}

// ---------------------------------------------------------------- elevated start

TEST(ElevatedStart, OnlyTheExactFormsAreTheInstallationStep)
{
    using desktop::ElevatedStep;
    struct Case
    {
        QStringList arguments;
        ElevatedStep expected;
    };
    const Case cases[] = {
        {{"quorvel"}, ElevatedStep::none},
        {{"quorvel", "--install-helper-service"}, ElevatedStep::install},
        {{"quorvel", "--install-helper-service", "--replace"}, ElevatedStep::replace},
        {{"quorvel", "--replace", "--install-helper-service"}, ElevatedStep::none},
        {{"quorvel", "--install-helper-service", "C:/other/helper.exe"}, ElevatedStep::none},
        {{"quorvel", "clash://install-config?url=--install-helper-service"}, ElevatedStep::none},
        {{"--install-helper-service"}, ElevatedStep::none},
    };
    for (const auto &k : cases)
        EXPECT_EQ(desktop::elevatedStepOf(k.arguments), k.expected) << k.arguments.join(' ').toStdString();
#ifndef Q_OS_WIN
    // Elsewhere the installation is pkexec's: the flag starts nothing.
    EXPECT_EQ(desktop::runElevatedStep({"quorvel", "--install-helper-service"}), std::nullopt);
#endif
}

} // namespace

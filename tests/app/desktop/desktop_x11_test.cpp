// The desktop glue on a real X server (Xvfb): the window's geometry as the
// server reports it reaches the saved settings, and a global hot key pressed
// by another X client through XTEST runs its binding's command, every time it
// is pressed, whether or not one of the client's own windows has the focus.
#include "app/desktop/desktop_integration.h"

#include "provider_fakes.h"
#include "desktop_fakes.h"
#include "providers/settings_providers.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>

using namespace quorvel;
using namespace quorvel::desktop::testing;
using providers::testing::Harness;

namespace {

// The key grabs travel on the application's connection and the presses on the
// typist's own: a round trip on the application's makes sure the server has taken
// the grabs (or their release) before the first press arrives.
void syncGrabsWithServer()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return;
    xcb_connection_t *connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

/// A second X client that types through XTEST, as a keyboard would.
class Typist
{
public:
    Typist() : m_connection(xcb_connect(nullptr, nullptr)), m_symbols(xcb_key_symbols_alloc(m_connection)) {}
    ~Typist()
    {
        xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }
    void chord(std::initializer_list<xcb_keysym_t> modifiers, xcb_keysym_t sym)
    {
        for (auto m : modifiers)
            key(m, true);
        key(sym, true);
        key(sym, false);
        for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
            key(*it, false);
    }

private:
    void key(xcb_keysym_t sym, bool down)
    {
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(m_symbols, sym);
        const xcb_keycode_t code = codes != nullptr ? codes[0] : 0;
        std::free(codes);
        xcb_test_fake_input(m_connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, XCB_NONE, 0,
                            0, 0);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t *m_connection;
    xcb_key_symbols_t *m_symbols;
};

constexpr xcb_keysym_t kControlL = 0xffe3;
constexpr xcb_keysym_t kAltL = 0xffe9;
constexpr xcb_keysym_t kShiftL = 0xffe1;
constexpr xcb_keysym_t kKSym = 'k';
constexpr xcb_keysym_t kJSym = 'j';

TEST(DesktopOnX11, WindowGeometryAndGlobalHotKeys)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (runs under xvfb-run with the xcb platform)";
    Harness h;
    auto c = h.make();
    RecordingActions actions;
    auto *proxyPlatform = new RecordingProxyPlatform;
    platform::Proxy proxy{std::unique_ptr<platform::ProxyPlatform>(proxyPlatform)};
    desktop::DesktopOptions options; // the platform's own hot keys
    options.proxy = &proxy;
    options.tray = false;            // Xvfb has no notification area
    options.debouncer = h.debouncer.get();
    QQuickWindow window;
    desktop::DesktopIntegration desktop(*c, actions, &window, std::move(options));
    ASSERT_TRUE(desktop.hotKeys().supported());

    c->notifier(providers::windowSettingProvider)->setState(models::WindowProps{800, 600, 0, 0});
    desktop.initWindow(models::WindowProps{800, 600, 0, 0});
    desktop.showWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    window.setPosition(310, 220);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const auto props = c->read(providers::windowSettingProvider);
        return props.left == 310 && props.top == 220;
    }, 5000)) << "moved to " << c->read(providers::windowSettingProvider).left.value_or(-1);
    window.resize(640, 480);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const auto props = c->read(providers::windowSettingProvider);
        return props.width == 640 && props.height == 480;
    }, 5000));
    const auto props = c->read(providers::windowSettingProvider);
    EXPECT_EQ(props, (models::WindowProps{640, 480, 220, 310}));

    // Bindings from the settings become key grabs; a press runs the command.
    using models::HotAction;
    using models::KeyboardModifier;
    c->notifier(providers::hotKeyActionsProvider)
        ->setState({binding(HotAction::start, 0x0e, {KeyboardModifier::control, KeyboardModifier::alt}),   // K
                    binding(HotAction::mode, 0x0d, {KeyboardModifier::control, KeyboardModifier::shift})}); // J
    h.turn();
    syncGrabsWithServer();
    actions.take();
    Typist typist;
    typist.chord({kControlL, kAltL}, kKSym);
    typist.chord({kControlL, kShiftL}, kJSym);
    EXPECT_TRUE(QTest::qWaitFor([&] { return actions.calls.size() >= 2; }, 10000));
    EXPECT_EQ(actions.take(), (QStringList{"updateStart", "updateMode"}));

    // Removing the bindings gives the keys back: the same press does nothing.
    c->notifier(providers::hotKeyActionsProvider)
        ->setState({binding(HotAction::mode, 0x0d, {KeyboardModifier::control, KeyboardModifier::shift})});
    h.turn();
    syncGrabsWithServer();
    typist.chord({kControlL, kAltL}, kKSym);
    typist.chord({kControlL, kShiftL}, kJSym); // arrives after the first: the end of the check
    EXPECT_TRUE(QTest::qWaitFor([&] { return !actions.calls.isEmpty(); }, 10000));
    EXPECT_EQ(actions.take(), QStringList{"updateMode"});
}

TEST(DesktopOnX11, GlobalHotKeyRunsOnEveryPress)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (runs under xvfb-run with the xcb platform)";
    struct Case {
        const char *name;
        bool ownFocusedWindow;
    };
    for (const Case &k : {Case{"no own window", false}, Case{"own focused window", true}}) {
        SCOPED_TRACE(k.name);
        Harness h;
        auto c = h.make();
        RecordingActions actions;
        auto *proxyPlatform = new RecordingProxyPlatform;
        platform::Proxy proxy{std::unique_ptr<platform::ProxyPlatform>(proxyPlatform)};
        desktop::DesktopOptions options;
        options.proxy = &proxy;
        options.tray = false;
        options.debouncer = h.debouncer.get();
        std::unique_ptr<QQuickWindow> window;
        if (k.ownFocusedWindow)
            window = std::make_unique<QQuickWindow>();
        desktop::DesktopIntegration desktop(*c, actions, window.get(), std::move(options));
        ASSERT_TRUE(desktop.hotKeys().supported());
        if (window) {
            desktop.initWindow(models::WindowProps{400, 300, 0, 0});
            desktop.showWindow();
            window->requestActivate();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        }

        using models::HotAction;
        using models::KeyboardModifier;
        c->notifier(providers::hotKeyActionsProvider)
            ->setState({binding(HotAction::start, 0x0e, {KeyboardModifier::control, KeyboardModifier::alt})}); // K
        h.turn();
        syncGrabsWithServer();
    syncGrabsWithServer();
        actions.take();
        Typist typist;
        for (int press = 1; press <= 3; ++press) {
            typist.chord({kControlL, kAltL}, kKSym);
            EXPECT_TRUE(QTest::qWaitFor([&] { return actions.calls.size() >= press; }, 10000))
                << "press " << press << " ran nothing";
        }
        EXPECT_EQ(actions.take(), (QStringList{"updateStart", "updateStart", "updateStart"}));
        // Unbound before the next case's grabs are taken.
        c->notifier(providers::hotKeyActionsProvider)->setState({});
        h.turn();
        syncGrabsWithServer();
    syncGrabsWithServer();
    }
}

} // namespace

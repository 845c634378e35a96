#pragma once
// The running client's desktop: the main window's events, the tray, the global
// hot keys, the system proxy and the links that open the client, each tied to
// its manager. The application root creates one after the state container and
// the QML root window, and keeps it until the event loop has ended.
#include "common/debouncer.h"
#include "manager/hot_key_manager.h"
#include "manager/manager_actions.h"
#include "manager/proxy_manager.h"
#include "manager/tray_manager.h"
#include "manager/window_manager.h"
#include "platform/global_hot_keys.h"
#include "platform/memory_trim.h"
#include "platform/system_proxy.h"
#include "platform/tray.h"
#include "platform/url_scheme.h"
#include "platform/window.h"
#include "providers/state/container.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QQuickWindow;

namespace quorvel::platform {
class SingleInstance;
}

namespace quorvel::desktop {

class DesktopPlatformServices;

/// What the integration uses instead of the platform's own facilities; every
/// member may stay empty for the real one.
struct DesktopOptions
{
    /// Null: the platform's (X11 grabs, Win32 RegisterHotKey, or refusing ones).
    std::unique_ptr<platform::GlobalHotKeys> hotKeys;
    /// Null: platform::Proxy::instance().
    platform::Proxy *proxy = nullptr;
    /// Null: the platform's registrar for the running executable.
    std::unique_ptr<platform::UrlSchemeRegistrar> schemeRegistrar;
    /// False: no tray icon (no notification area, or tests).
    bool tray = true;
    /// Message key to text for the tray menu; empty: the key itself.
    std::function<QString(const QString &key)> trayLabel;
    /// Shows a toast (GlobalState.showNotifier); empty: only logged.
    std::function<void(const QString &text)> notify;
    /// AutoLaunch.updateStatus; empty: platform::AutoLaunch::instance().
    std::function<void(bool on)> updateAutoLaunchStatus;
    /// Puts text on the clipboard; empty: the application's clipboard.
    std::function<void(const QString &text)> copyText;
    /// Stops (true) or restarts frame production; empty: the window's own.
    std::function<void(bool paused)> applyRender;
    /// Gives freed heap back once frames have paused; null: the platform's.
    std::shared_ptr<platform::MemoryTrim> memoryTrim;
    /// True: while away the window keeps its scene graph and graphics context
    /// and the freed heap stays with the process (only the scene graph's caches
    /// go), to measure what giving them back saves.
    bool keepMemoryWhileAway = false;
    /// Null: the container's keyed debouncer.
    common::Debouncer *debouncer = nullptr;
};

class DesktopIntegration : public QObject
{
    Q_OBJECT
public:
    /// How long after the render thread has let the scene graph go the freed
    /// heap is given back again: it still frees the graphics context after it
    /// says so.
    static constexpr std::chrono::milliseconds kLateTrimDelay{1000};

    /// Creates the managers and the facilities. When the container's
    /// platformServicesProvider holds a DesktopPlatformServices, the window,
    /// tray and system proxy are attached to it. `window` may come later
    /// through attachWindow.
    DesktopIntegration(state::Container &container, manager::ManagerActions &actions,
                       QQuickWindow *window = nullptr, DesktopOptions options = {}, QObject *parent = nullptr);
    ~DesktopIntegration() override;

    /// Takes the main window: its events reach the window manager, closing is
    /// only a request from then on (after `init`), and frames pause while hidden.
    void attachWindow(QQuickWindow *window);

    /// Sizes and places the attached window from the saved settings, still hidden.
    void initWindow(const models::WindowProps &props);

    /// Registers the client's URL schemes (start-up). Errors are thrown.
    QCoro::Task<void> registerUrlSchemes();

    /// Receives the subscription `url` of every install-config link, those of
    /// the start's arguments included (they wait until a handler is set).
    /// Other links are dropped.
    void setDeepLinkHandler(std::function<void(const QUrl &url)> handler);
    /// The links among a start's arguments (the process's own or a forwarded one).
    void deliverArguments(const QStringList &arguments);
    /// A later start's arguments: shows the window and delivers their links.
    void attachSingleInstance(platform::SingleInstance *instance);

    /// The first menu, from the current tray state (start-up).
    void updateTray();

    /// Shows the window (tray click, a second start).
    void showWindow();

    [[nodiscard]] platform::Window *window() const { return m_window.get(); }
    [[nodiscard]] platform::Render &render() { return *m_render; }
    [[nodiscard]] platform::Tray *tray() const { return m_tray.get(); }
    [[nodiscard]] platform::GlobalHotKeys &hotKeys() { return *m_hotKeys; }
    [[nodiscard]] platform::WindowExtManager &windowExt() { return *m_windowExt; }
    [[nodiscard]] platform::LinkManager &links() { return *m_links; }
    [[nodiscard]] manager::WindowManager &windowManager() { return *m_windowManager; }
    [[nodiscard]] manager::TrayManager *trayManager() const { return m_trayManager.get(); }
    [[nodiscard]] manager::HotKeyManager &hotKeyManager() { return *m_hotKeyManager; }
    [[nodiscard]] manager::ProxyManager &proxyManager() { return *m_proxyManager; }

private:
    void copyEnvironmentLine();
    void applyRender(bool paused);
    void applyWindowRender(QQuickWindow &window, bool paused);
    void trimAway();
    void onSceneGraphReleased();
    void cancelLateTrim();

    state::Container &m_container;
    manager::ManagerActions &m_actions;
    DesktopOptions m_options;
    std::shared_ptr<DesktopPlatformServices> m_services;
    common::TimerSource &m_timers;
    std::optional<common::TimerSource::TimerId> m_lateTrim;
    std::unique_ptr<common::Throttler> m_throttler;
    std::shared_ptr<common::Debouncer> m_sharedDebouncer;
    std::unique_ptr<platform::Render> m_render;
    std::unique_ptr<platform::WindowExtManager> m_windowExt;
    std::unique_ptr<platform::Window> m_window;
    QPointer<QQuickWindow> m_quickWindow;
    std::unique_ptr<platform::Tray> m_tray;
    std::unique_ptr<platform::GlobalHotKeys> m_hotKeys;
    std::unique_ptr<platform::LinkManager> m_links;
    std::unique_ptr<manager::WindowManager> m_windowManager;
    std::unique_ptr<manager::TrayManager> m_trayManager;
    std::unique_ptr<manager::HotKeyManager> m_hotKeyManager;
    std::unique_ptr<manager::ProxyManager> m_proxyManager;
};

} // namespace quorvel::desktop

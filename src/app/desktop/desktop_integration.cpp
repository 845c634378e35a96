#include "app/desktop/desktop_integration.h"

#include "common/common_print.h"
#include "app/desktop/platform_services.h"
#include "platform/autostart.h"
#include "platform/single_instance.h"
#include "providers/derived_state.h"
#include "providers/services.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>

namespace quorvel::desktop {

namespace {

void log(const QString &text, models::LogLevel level = models::LogLevel::info)
{
    common::commonPrint().log(text, level);
}

} // namespace

DesktopIntegration::DesktopIntegration(state::Container &container, manager::ManagerActions &actions,
                                       QQuickWindow *window, DesktopOptions options, QObject *parent)
    : QObject(parent), m_container(container), m_actions(actions), m_options(std::move(options)),
      m_timers(*container.read(providers::timerSourceProvider))
{
    m_throttler = std::make_unique<common::Throttler>(m_timers);
    common::Debouncer *debouncer = m_options.debouncer;
    if (!debouncer) {
        m_sharedDebouncer = container.read(providers::debouncerProvider);
        debouncer = m_sharedDebouncer.get();
    }
    m_render = std::make_unique<platform::Render>(*m_throttler, [this](bool paused) { applyRender(paused); });
    m_windowExt = std::make_unique<platform::WindowExtManager>();
    m_links = std::make_unique<platform::LinkManager>();
    m_hotKeys = m_options.hotKeys ? std::move(m_options.hotKeys) : platform::makePlatformGlobalHotKeys();
    platform::Proxy &proxy = m_options.proxy ? *m_options.proxy : platform::Proxy::instance();
    if (m_options.tray)
        m_tray = std::make_unique<platform::Tray>(m_options.trayLabel);

    // Facilities first, managers after: a manager may act on its first state at once.
    try {
        m_services = std::dynamic_pointer_cast<DesktopPlatformServices>(container.read(actions::platformServicesProvider));
    } catch (const std::exception &) {
        // A container without platform services (tests of the wiring alone).
    }
    if (m_services) {
        m_services->setTray(m_tray.get());
        m_services->setSystemProxy(&proxy);
    }

    auto updateAutoLaunch = m_options.updateAutoLaunchStatus;
    if (!updateAutoLaunch) {
        updateAutoLaunch = [](bool on) { platform::AutoLaunch::instance().updateStatus(on); };
    }
    manager::WindowManager::Hooks windowHooks{
        [updateAutoLaunch](bool on) {
            // Runs from a timer: a refusal of the system must not end the process.
            try {
                updateAutoLaunch(on);
            } catch (const std::exception &error) {
                log(QStringLiteral("update launch at login failed: ") + QString::fromUtf8(error.what()),
                    models::LogLevel::warning);
            }
        },
        [this] { m_render->pause(); },
        [this] { m_render->resume(); },
    };
    m_windowManager = std::make_unique<manager::WindowManager>(container, *debouncer, actions, std::move(windowHooks),
                                                               m_windowExt.get());
    if (m_tray) {
        manager::TrayManager::Hooks trayHooks{
            [this] { showWindow(); },
            [this] { copyEnvironmentLine(); },
            [this] { m_render->active(); },
        };
        m_trayManager = std::make_unique<manager::TrayManager>(container, *m_tray, actions, std::move(trayHooks));
    }
    m_hotKeyManager = std::make_unique<manager::HotKeyManager>(container, *m_hotKeys, actions);
    auto notify = m_options.notify;
    m_proxyManager = std::make_unique<manager::ProxyManager>(container, proxy, [notify](const QString &text) {
        if (notify)
            notify(text);
        else
            log(text, models::LogLevel::warning);
    });

    if (window)
        attachWindow(window);
}

DesktopIntegration::~DesktopIntegration()
{
    cancelLateTrim();
    // The services outlive this object in the container; they must not reach
    // the facilities that go with it.
    if (m_services) {
        m_services->setWindow(nullptr);
        m_services->setTray(nullptr);
        m_services->setSystemProxy(nullptr);
    }
    m_links->destroy();
}

void DesktopIntegration::attachWindow(QQuickWindow *window)
{
    if (!window || window == m_quickWindow)
        return;
    m_quickWindow = window;
    m_window = std::make_unique<platform::Window>(window, *m_render);
    auto *wm = m_windowManager.get();
    connect(m_window.get(), &platform::Window::moved, wm, &manager::WindowManager::onMoved);
    connect(m_window.get(), &platform::Window::resized, wm, &manager::WindowManager::onResized);
    connect(m_window.get(), &platform::Window::minimized, wm, &manager::WindowManager::onMinimized);
    connect(m_window.get(), &platform::Window::restored, wm, &manager::WindowManager::onRestored);
    connect(m_window.get(), &platform::Window::focused, wm, &manager::WindowManager::onFocused);
    connect(m_window.get(), &platform::Window::closeRequested, wm, &manager::WindowManager::onCloseRequested);
    if (m_services)
        m_services->setWindow(m_window.get());
    // Emitted on the render thread; the trim belongs to this one.
    connect(window, &QQuickWindow::sceneGraphInvalidated, this, &DesktopIntegration::onSceneGraphReleased,
            Qt::QueuedConnection);
}

void DesktopIntegration::initWindow(const models::WindowProps &props)
{
    if (m_window)
        m_window->init(props);
}

QCoro::Task<void> DesktopIntegration::registerUrlSchemes()
{
    if (!m_options.schemeRegistrar)
        m_options.schemeRegistrar = platform::makePlatformUrlSchemeRegistrar();
    auto registration = m_options.schemeRegistrar->registerSchemes(platform::appUrlSchemes());
    co_await registration;
}

void DesktopIntegration::setDeepLinkHandler(std::function<void(const QUrl &url)> handler)
{
    m_links->initAppLinksListen([handler = std::move(handler)](const QString &url) {
        if (handler)
            handler(QUrl(url, QUrl::StrictMode));
    });
}

void DesktopIntegration::deliverArguments(const QStringList &arguments)
{
    for (const auto &link : platform::appLinksInArguments(arguments))
        m_links->deliver(link);
}

void DesktopIntegration::attachSingleInstance(platform::SingleInstance *instance)
{
    if (!instance)
        return;
    connect(instance, &platform::SingleInstance::activated, this, [this](const QStringList &arguments) {
        showWindow();
        deliverArguments(arguments);
    });
}

void DesktopIntegration::updateTray()
{
    if (m_tray)
        m_actions.updateTray();
}

void DesktopIntegration::showWindow()
{
    if (m_window)
        m_window->show();
}

void DesktopIntegration::copyEnvironmentLine()
{
    const auto port = m_container.read(providers::trayStateProvider).port;
    const QString line = platform::trayEnvironmentLine(port);
    if (m_options.copyText)
        m_options.copyText(line);
    else if (auto *clipboard = QGuiApplication::clipboard())
        clipboard->setText(line);
}

void DesktopIntegration::applyRender(bool paused)
{
    if (m_options.applyRender)
        m_options.applyRender(paused);
    else if (m_quickWindow)
        applyWindowRender(*m_quickWindow, paused);
    // Most of the client's life is spent away (minimised or in the tray): what
    // the released scene graph, its graphics context and the collected script
    // objects leave free in the heap goes back to the system, or it would stay
    // with the process until it ends.
    if (!paused)
        cancelLateTrim();
    else if (!m_options.keepMemoryWhileAway)
        trimAway();
}

void DesktopIntegration::trimAway()
{
    if (!m_options.memoryTrim)
        m_options.memoryTrim = platform::makePlatformMemoryTrim();
    m_options.memoryTrim->trim();
}

void DesktopIntegration::onSceneGraphReleased()
{
    // The pause only asks the render thread to let the scene graph and its
    // graphics context go; it does so later, on its own heap, after the trim
    // above has run. What it frees then (about 4 MB with the software
    // renderer) would stay with the process for the rest of the absence, so
    // it is given back once more, shortly after the thread is done.
    if (!m_render->isPaused() || m_options.keepMemoryWhileAway)
        return;
    cancelLateTrim();
    m_lateTrim = m_timers.startSingleShot(kLateTrimDelay, [this] {
        m_lateTrim.reset();
        if (m_render->isPaused())
            trimAway();
    });
}

void DesktopIntegration::cancelLateTrim()
{
    if (m_lateTrim) {
        m_timers.cancel(*m_lateTrim);
        m_lateTrim.reset();
    }
}

void DesktopIntegration::applyWindowRender(QQuickWindow &window, bool paused)
{
    if (!paused) {
        // Back on screen: the scene graph is built again where it went, and
        // kept from now on across short absences.
        window.setPersistentSceneGraph(true);
        window.setPersistentGraphics(true);
        window.update();
        return;
    }
    // A hidden or minimised window renders nothing already. After a while away
    // the whole scene graph and its graphics context go (where the window is no
    // longer exposed; a window still on screen gives back the caches only):
    // they are most of the memory a window holds, and coming back costs one
    // frame built from scratch.
    if (!m_options.keepMemoryWhileAway) {
        window.setPersistentSceneGraph(false);
        window.setPersistentGraphics(false);
    }
    window.releaseResources();
    if (!m_options.keepMemoryWhileAway) {
        if (QQmlEngine *engine = qmlEngine(&window))
            engine->collectGarbage();
    }
}

} // namespace quorvel::desktop

#include "moc_desktop_integration.cpp"

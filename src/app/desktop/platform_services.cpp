#include "app/desktop/platform_services.h"

#include "common/common_print.h"
#include "platform/helper_service.h"
#include "platform/system_proxy.h"
#include "platform/tray.h"
#include "platform/window.h"

#include <QCoreApplication>

namespace quorvel::desktop {

DesktopPlatformServices::DesktopPlatformServices(std::function<void()> quit) : m_quit(std::move(quit))
{
    if (!m_quit)
        m_quit = [] { QCoreApplication::exit(0); };
}

DesktopPlatformServices::~DesktopPlatformServices() = default;

void DesktopPlatformServices::setWindow(platform::Window *window) { m_window = window; }
void DesktopPlatformServices::setTray(platform::Tray *tray) { m_tray = tray; }
void DesktopPlatformServices::setSystemProxy(platform::Proxy *proxy) { m_proxy = proxy; }
void DesktopPlatformServices::setHelperService(platform::HelperService *service) { m_helper = service; }

QCoro::Task<platform::AuthorizeCode> DesktopPlatformServices::authorizeCore()
{
    if (!m_helper) {
        // Without a helper the core cannot get the rights TUN needs: say so
        // rather than pretend the helper already ran.
        common::commonPrint().log(QStringLiteral("authorize core: no helper service"), models::LogLevel::warning);
        co_return platform::AuthorizeCode::error;
    }
    auto authorize = m_helper->authorizeCore();
    const auto code = co_await authorize;
    co_return code;
}

void DesktopPlatformServices::exit()
{
    if (m_window)
        m_window->close();
    m_quit();
}

void DesktopPlatformServices::back()
{
    if (m_window)
        m_window->hide();
}

bool DesktopPlatformServices::hasWindow() const { return !m_window.isNull(); }

QCoro::Task<std::optional<bool>> DesktopPlatformServices::isWindowVisible()
{
    std::optional<bool> visible;
    if (m_window)
        visible = m_window->isVisible();
    co_return visible;
}

void DesktopPlatformServices::showWindow()
{
    if (m_window)
        m_window->show();
}

void DesktopPlatformServices::hideWindow()
{
    if (m_window)
        m_window->hide();
}

void DesktopPlatformServices::closeWindow()
{
    if (m_window)
        m_window->close();
}

bool DesktopPlatformServices::hasTray() const { return !m_tray.isNull(); }

void DesktopPlatformServices::updateTray(const models::TrayState &state)
{
    if (m_tray)
        m_tray->update(state);
}

void DesktopPlatformServices::destroyTray()
{
    if (m_tray)
        m_tray->destroy();
}

bool DesktopPlatformServices::hasSystemProxy() const { return m_proxy != nullptr; }

QCoro::Task<> DesktopPlatformServices::stopSystemProxy()
{
    if (!m_proxy)
        co_return;
    auto stop = m_proxy->stopProxy();
    const auto answer = co_await stop;
    if (answer && !*answer)
        common::commonPrint().log(QStringLiteral("stop system proxy failed"), models::LogLevel::warning);
}

} // namespace quorvel::desktop

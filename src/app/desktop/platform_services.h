#pragma once
// The actions' desktop services on the real platform layer. Created before the
// state container (whose platformServicesProvider it overrides); the desktop
// integration attaches the window, the tray and the system proxy once they
// exist. Until then each facility reports itself absent.
#include "actions/platform_services.h"

#include <QPointer>

#include <functional>

namespace quorvel::platform {
class HelperService;
class Proxy;
class Tray;
class Window;
} // namespace quorvel::platform

namespace quorvel::desktop {

class DesktopPlatformServices final : public actions::PlatformServices
{
public:
    /// `quit` ends the event loop; empty: QCoreApplication::exit(0).
    explicit DesktopPlatformServices(std::function<void()> quit = {});
    ~DesktopPlatformServices() override;

    void setWindow(platform::Window *window);
    void setTray(platform::Tray *tray);
    void setSystemProxy(platform::Proxy *proxy);
    void setHelperService(platform::HelperService *service);

    QCoro::Task<platform::AuthorizeCode> authorizeCore() override;
    void exit() override;
    void back() override;
    [[nodiscard]] bool hasWindow() const override;
    QCoro::Task<std::optional<bool>> isWindowVisible() override;
    void showWindow() override;
    void hideWindow() override;
    void closeWindow() override;
    [[nodiscard]] bool hasTray() const override;
    void updateTray(const models::TrayState &state) override;
    void destroyTray() override;
    [[nodiscard]] bool hasSystemProxy() const override;
    QCoro::Task<> stopSystemProxy() override;

private:
    std::function<void()> m_quit;
    QPointer<platform::Window> m_window;
    QPointer<platform::Tray> m_tray;
    platform::Proxy *m_proxy = nullptr;
    platform::HelperService *m_helper = nullptr;
};

} // namespace quorvel::desktop

#pragma once
// The privileged helper as the core service and the actions see it: one owner
// of the helper client, the service manager and the installation flow, with the
// core service's view of it.
#include "core/bridge/core_service.h"
#include "platform/helper_client.h"
#include "platform/helper_service.h"

#include <memory>

namespace quorvel::common {
class TimerSource;
}

namespace quorvel::desktop {

class DesktopPlatformServices;

/// `core::CoreHelperClient` on the platform's helper client: "is admin" is the
/// service state check (installed, running, answering with the core's digest).
class CoreHelperAdapter final : public core::CoreHelperClient
{
public:
    CoreHelperAdapter(platform::HelperClient &client, platform::HelperService &service);

    QCoro::Task<bool> checkIsAdmin() override;
    QCoro::Task<bool> startCoreByHelper(QString pipeName) override;
    QCoro::Task<void> stopCoreByHelper() override;
    QCoro::Task<void> settle(core::Millis grace) override;

private:
    platform::HelperClient &m_client;
    platform::HelperService &m_service;
};

/// Everything of the helper the client needs, owned together.
class DesktopHelper
{
public:
    /// `manager` null: the platform's manager for `helperPath`.
    DesktopHelper(platform::HelperClientOptions options, const QString &helperPath, common::TimerSource &timers,
                  std::unique_ptr<platform::HelperServiceManager> manager = nullptr);
    ~DesktopHelper();

    [[nodiscard]] platform::HelperClient &client() { return m_client; }
    [[nodiscard]] platform::HelperService &service() { return *m_service; }
    /// Give to `core::CoreService::setHelper`.
    [[nodiscard]] core::CoreHelperClient &coreHelper() { return *m_adapter; }

    /// Hands the helper to the core service, which starts the core through it
    /// when it runs, and to the actions' platform services, whose TUN switch
    /// asks it for the rights (and offers its installation). Both must not
    /// outlive this object.
    void attach(core::CoreService &service, DesktopPlatformServices &platform);

    /// For an end without the client's own exit: the calls to the helper still
    /// in flight are cancelled and the event loop turns until they have ended
    /// (at most `limit`), so that no suspended call outlives the client.
    void endPendingCalls(std::chrono::milliseconds limit);

private:
    platform::HelperClient m_client;
    std::unique_ptr<platform::HelperServiceManager> m_manager;
    std::unique_ptr<platform::HelperService> m_service;
    std::unique_ptr<CoreHelperAdapter> m_adapter;
};

} // namespace quorvel::desktop
